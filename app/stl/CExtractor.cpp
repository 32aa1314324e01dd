#include "app/stl/CExtractor.h"

namespace VRAXLibV3::STL {

namespace {

template <class T, class Op> T Read(VRAX::IObject* handle, Op op) {
    T value{};
    Check((RequireCore().*op)(handle, &value));
    return value;
}

template <class Op> std::wstring ReadText(VRAX::IObject* handle, Op op) {
    std::uint32_t required = 0;
    std::uint32_t status = (RequireCore().*op)(handle, nullptr, 0, &required);
    if (status != VRAXV3_E_BUFFER_SIZE) {
        Check(status);
        return {};
    }
    std::wstring text(required, L'\0');
    Check((RequireCore().*op)(handle, text.data(), required, &required));
    text.resize(required > 0 ? required - 1 : 0);
    return text;
}

} // namespace

std::uint32_t CExtractorStatus::GetState() const {
    return Read<std::uint32_t>(m_handle, &VRAX::ICore::ExtractorStatusGetState);
}
std::wstring CExtractorStatus::GetArchivePath() const {
    return ReadText(m_handle, &VRAX::ICore::ExtractorStatusGetArchivePath);
}
std::uint64_t CExtractorStatus::GetTotalCount() const {
    return Read<std::uint64_t>(m_handle, &VRAX::ICore::ExtractorStatusGetTotalCount);
}
std::uint64_t CExtractorStatus::GetTotalSize() const {
    return Read<std::uint64_t>(m_handle, &VRAX::ICore::ExtractorStatusGetTotalSize);
}
std::uint64_t CExtractorStatus::GetDoneCount() const {
    return Read<std::uint64_t>(m_handle, &VRAX::ICore::ExtractorStatusGetDoneCount);
}
std::uint64_t CExtractorStatus::GetDoneSize() const {
    return Read<std::uint64_t>(m_handle, &VRAX::ICore::ExtractorStatusGetDoneSize);
}
std::uint32_t CExtractorStatus::GetFileState() const {
    return Read<std::uint32_t>(m_handle, &VRAX::ICore::ExtractorStatusGetFileState);
}
std::wstring CExtractorStatus::GetItemPath() const {
    return ReadText(m_handle, &VRAX::ICore::ExtractorStatusGetItemPath);
}
std::wstring CExtractorStatus::GetItemName() const {
    return ReadText(m_handle, &VRAX::ICore::ExtractorStatusGetItemName);
}
std::uint64_t CExtractorStatus::GetItemSize() const {
    return Read<std::uint64_t>(m_handle, &VRAX::ICore::ExtractorStatusGetItemSize);
}
std::uint64_t CExtractorStatus::GetItemWritten() const {
    return Read<std::uint64_t>(m_handle, &VRAX::ICore::ExtractorStatusGetItemWritten);
}
std::wstring CExtractorStatus::GetBaseFolder() const {
    return ReadText(m_handle, &VRAX::ICore::ExtractorStatusGetBaseFolder);
}
VRAXV3_EXTRACTOR_OUTCOME CExtractorStatus::GetOutcome() const {
    return Read<VRAXV3_EXTRACTOR_OUTCOME>(m_handle, &VRAX::ICore::ExtractorStatusGetOutcome);
}

std::wstring CExtractorUpdateStatus::GetPath() const {
    return ReadText(m_handle, &VRAX::ICore::ExtractorUpdateStatusGetPath);
}
OVFile::CWinFileAttributeData CExtractorUpdateStatusWin::GetExistingFileData() const {
    return Read<OVFile::CWinFileAttributeData>(
        m_handle, &VRAX::ICore::ExtractorUpdateStatusGetExistingFileData);
}
OVFile::CWinFileAttributeData CExtractorUpdateStatusWin::GetArchivedFileData() const {
    return Read<OVFile::CWinFileAttributeData>(
        m_handle, &VRAX::ICore::ExtractorUpdateStatusGetArchivedFileData);
}

CExtractorStatus CExtractorManager::GetStatus() const {
    VRAX::IObject* status = nullptr;
    Check(RequireCore().ExtractorManagerGetStatus(m_handle, &status));
    return CExtractorStatus(status);
}

CExtractorUpdateStatusWin CExtractorManager::GetUpdateStatus() const {
    VRAX::IObject* question = nullptr;
    Check(RequireCore().ExtractorManagerGetUpdateStatus(m_handle, &question));
    return CExtractorUpdateStatusWin(question);
}

void CExtractorManager::SetResponse(_VRAXV3_EXTRACTOR_UPDATE_RESPONSE response) const {
    Check(RequireCore().ExtractorManagerSetResponse(m_handle, response));
}

void CExtractorManager::Cancel() const {
    Check(RequireCore().ExtractorManagerCancel(m_handle));
}

void CExtractor::Create() {
    VRAX::IObject* handle = nullptr;
    Check(Core().CreateExtractor(&handle));
    Reset(handle);
}
void CExtractor::Extract() {
    Check(Core().ExtractorExtract(m_handle));
}
void CExtractor::SetArchiveFile(const CArchiveFile& archive) {
    Check(Core().ExtractorSetArchiveFile(m_handle, archive.Get()));
}
void CExtractor::SetOutputFolder(const std::wstring& path) {
    Check(Core().ExtractorSetOutputFolder(m_handle, path.c_str()));
}
void CExtractor::SetOverwriteMode(_VRAXV3_EXTRACTOR_OVERWRITE_MODE mode) {
    Check(Core().ExtractorSetOverwriteMode(m_handle, mode));
}
void CExtractor::SetFolderMode(_VRAXV3_EXTRACTOR_FOLDER_MODE mode) {
    Check(Core().ExtractorSetFolderMode(m_handle, mode));
}
void CExtractor::SetCallback(VRAXV3_EXTRACTOR_CALLBACK callback) {
    Check(Core().ExtractorSetCallback(m_handle, callback));
}
void CExtractor::SetCallbackData(std::uint32_t data) {
    Check(Core().ExtractorSetCallbackData(m_handle, data));
}
void CExtractor::SetMode(_VRAXV3_EXTRACTOR_MODE mode) {
    Check(Core().ExtractorSetMode(m_handle, mode));
}
void CExtractor::SetDamagePolicy(_VRAXV3_EXTRACTOR_DAMAGE policy) {
    Check(Core().ExtractorSetDamagePolicy(m_handle, policy));
}
void CExtractor::SetOutputStream(int fd) {
    Check(Core().ExtractorSetOutputStream(m_handle, fd));
}
void CExtractor::AddPattern(_VRAXV3_EXTRACTOR_PATTERN kind, const std::wstring& pattern) {
    Check(Core().ExtractorAddPattern(m_handle, kind, pattern.c_str()));
}
void CExtractor::SetReportWritten(bool report) {
    Check(Core().ExtractorSetReportWritten(m_handle, report ? 1 : 0));
}
std::uint64_t CExtractor::GetPatternMatches(std::uint32_t index) const {
    std::uint64_t value = 0;
    Check(Core().ExtractorGetPatternMatches(m_handle, index, &value));
    return value;
}

} // namespace VRAXLibV3::STL
