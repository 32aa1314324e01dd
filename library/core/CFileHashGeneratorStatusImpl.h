#pragma once
#include "library/core/IFileHashGeneratorStatus.h"
#include "library/interface/CObjectHaveLastErrorImpl.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::VRAX {

class CFileHashGeneratorStatusImpl final
    : public IFileHashGeneratorStatus,
      public CObjectHaveLastErrorImpl,
      public utility::CObjectImpl<CFileHashGeneratorStatusImpl>,
      public utility::CNamedObjectImpl {
public:
    static constexpr const char* NAME = "\"{8E691A26-B6DA-44A9-AD78-7540FD4DD5CA}\"";

    // The values of one status, as the manager keeps them live.
    struct CData {
        std::uint32_t state = FILEHASH_STATE_NONE;
        std::wstring path;
        std::uint64_t fileSize = 0;
        std::uint64_t hashedSize = 0;
    };

    explicit CFileHashGeneratorStatusImpl(CData data) : m_data(std::move(data)) {}
    VRAX_IMPLEMENT_REFCOUNT(CFileHashGeneratorStatusImpl)
    VRAX_IMPLEMENT_LASTERROR
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override;

    std::uint32_t GetState() const override { return m_data.state; }
    std::wstring GetPath() const override { return m_data.path; }
    std::uint64_t GetFileSize() const override { return m_data.fileSize; }
    std::uint64_t GetHashedSize() const override { return m_data.hashedSize; }

private:
    CData m_data;
};

} // namespace VRAXLibV3::VRAX
