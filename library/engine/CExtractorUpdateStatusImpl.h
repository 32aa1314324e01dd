#pragma once
#include "library/engine/IExtractorUpdateStatus.h"
#include "library/interface/CObjectHaveLastErrorImpl.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::VRAX {

// The path part of a question. The Windows variant derives from it and adds the two records.
class CExtractorUpdateStatusImpl : public IExtractorUpdateStatusWin,
                                   public CObjectHaveLastErrorImpl,
                                   public utility::CObjectImpl<CExtractorUpdateStatusImpl>,
                                   public utility::CNamedObjectImpl {
public:
    static constexpr const char* NAME = "\"{503F564E-DC39-45AB-ABFE-2D792BC890BD}\"";

    explicit CExtractorUpdateStatusImpl(std::wstring path) : m_path(std::move(path)) {}
    VRAX_IMPLEMENT_REFCOUNT(CExtractorUpdateStatusImpl)
    VRAX_IMPLEMENT_LASTERROR
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override;

    std::wstring GetPath() const override { return m_path; }
    OVFile::CWinFileAttributeData GetExistingFileData() const override { return {}; }
    OVFile::CWinFileAttributeData GetArchivedFileData() const override { return {}; }

private:
    std::wstring m_path;
};

} // namespace VRAXLibV3::VRAX
