#include "library/engine/CExtractorManagerWinImpl.h"

#include "library/engine/CExtractorUpdateStatusWinImpl.h"
#include "library/utility/CException.h"
#include "library/utility/CreateObject.h"

namespace VRAXLibV3::VRAX {

namespace {

// 100-ns units in the 2 seconds of a DOS time.
constexpr std::uint64_t DOS_TIME_UNITS = 20000000;

} // namespace

std::wstring SubfolderName(const std::wstring& archivePath) {
    const auto slash = archivePath.rfind(L'/');
    std::wstring name = slash == std::wstring::npos ? archivePath : archivePath.substr(slash + 1);
    for (int pass = 0; pass < 2; ++pass) {
        const auto dot = name.rfind(L'.');
        if (dot != std::wstring::npos) {
            name.erase(dot);
        }
    }
    while (!name.empty() && (name.back() == L' ' || name.back() == L'.')) {
        name.pop_back();
    }
    return name;
}

CExtractorUpdateStatusImpl*
CExtractorManagerWinImpl::MakeQuestion(const OVFile::CFileExtractorData& item) {
    if (!item.existing) {
        ThrowException(VRAXV3_E_FAIL, item.Path());
    }
    auto* question = utility::CreateObjectOrThrow<CExtractorUpdateStatusWinImpl>(
        item.Path(), item.existing->record, item.Record());
    return question;
}

void CExtractorManagerWinImpl::MakeSubfolderPath(std::wstring& path) const {
    const std::wstring name = SubfolderName(m_archivePath);
    if (name.empty()) {
        path.clear(); // nothing to name it after: the output folder itself
        return;
    }
    path = m_outputFolder;
    if (path.empty() || path.back() != L'/') {
        path += L'/';
    }
    path += name;
}

bool CExtractorManagerWinImpl::OutputExists(const OVFile::CFileExtractorData& item) const {
    return item.existing.has_value();
}

bool CExtractorManagerWinImpl::IsExistingNewer(const OVFile::CFileExtractorData& item) const {
    return item.existing && item.existing->record.writeTime / DOS_TIME_UNITS >
                                item.Record().writeTime / DOS_TIME_UNITS;
}

} // namespace VRAXLibV3::VRAX
