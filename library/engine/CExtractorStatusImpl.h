#pragma once
#include "library/engine/IExtractorStatus.h"
#include "library/interface/CObjectHaveLastErrorImpl.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::VRAX {

// The fields of an extraction's status.
struct CExtractorStatusData {
    std::uint32_t state = 0;
    std::wstring archivePath;
    std::uint64_t totalCount = 0;
    std::uint64_t totalSize = 0;
    std::uint64_t doneCount = 0;
    std::uint64_t doneSize = 0;
    std::uint32_t fileState = 0;
    std::wstring itemPath;
    std::wstring itemName;
    std::uint64_t itemSize = 0;
    std::uint64_t itemWritten = 0;
    std::wstring baseFolder;
    VRAXV3_EXTRACTOR_OUTCOME outcome;
};

class CExtractorStatusImpl final : public IExtractorStatus,
                                   public CObjectHaveLastErrorImpl,
                                   public utility::CObjectImpl<CExtractorStatusImpl>,
                                   public utility::CNamedObjectImpl {
public:
    static constexpr const char* NAME = "\"{F27573DD-1026-4399-8678-4A1B57F7534A}\"";

    explicit CExtractorStatusImpl(CExtractorStatusData data) : m_data(std::move(data)) {}
    VRAX_IMPLEMENT_REFCOUNT(CExtractorStatusImpl)
    VRAX_IMPLEMENT_LASTERROR
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override;

    std::uint32_t GetState() const override { return m_data.state; }
    std::wstring GetArchivePath() const override { return m_data.archivePath; }
    std::uint64_t GetTotalCount() const override { return m_data.totalCount; }
    std::uint64_t GetTotalSize() const override { return m_data.totalSize; }
    std::uint64_t GetDoneCount() const override { return m_data.doneCount; }
    std::uint64_t GetDoneSize() const override { return m_data.doneSize; }
    std::uint32_t GetFileState() const override { return m_data.fileState; }
    std::wstring GetItemPath() const override { return m_data.itemPath; }
    std::wstring GetItemName() const override { return m_data.itemName; }
    std::uint64_t GetItemSize() const override { return m_data.itemSize; }
    std::uint64_t GetItemWritten() const override { return m_data.itemWritten; }
    std::wstring GetBaseFolder() const override { return m_data.baseFolder; }
    VRAXV3_EXTRACTOR_OUTCOME GetOutcome() const override { return m_data.outcome; }

private:
    CExtractorStatusData m_data;
};

} // namespace VRAXLibV3::VRAX
