#include "app/shell/CExtractInputCheck.h"

#include <algorithm>

#include <sys/stat.h>

#include "app/shell/CGenerateFileHash.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/shell/CVRAXPortableTivornExtractParam.h"
#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/utility/StringTable.h"
#include "library/crypto/keyblock/MultiAuthFlag.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

namespace {

bool StatPath(const std::wstring& path, struct stat& info) {
    return !path.empty() && ::stat(VRAXLibV3::utility::ToUtf8(path).c_str(), &info) == 0;
}

} // namespace

bool CExtractInputCheck::SelectFile(std::wstring& path) {
    if (path.empty()) {
        m_frontEnd.questions.ShowFieldError(EXTRACT_FIELD_SOURCE, LoadString(IDS_NO_CONTAINER),
                                            LoadString(IDS_NO_CONTAINER_2));
        return false;
    }
    m_param.sourcePath = path;
    std::wstring message;
    if (m_param.Open(message) == 1) {
        return true;
    }
    m_frontEnd.questions.ShowMessage(EXTRACT_MESSAGE_ERROR, message);
    m_frontEnd.questions.FocusField(EXTRACT_FIELD_SOURCE);
    m_param.sourcePath.clear();
    return false;
}

bool CExtractInputCheck::Password(const CExtractPasswordInput& input) {
    const bool noPassword = input.password.IsEmpty() || [&] {
        secure::STL::wstring plain;
        input.password.Get(plain);
        return plain.empty();
    }();
    if (noPassword && input.keyFilePath.empty()) {
        m_frontEnd.questions.ShowMessage(EXTRACT_MESSAGE_INFORMATION, LoadString(IDS_NO_SECRET));
        m_frontEnd.questions.FocusField(EXTRACT_FIELD_PASSWORD);
        return false;
    }
    std::vector<std::uint8_t> hash;
    if (!input.keyFilePath.empty()) {
        struct stat info {};
        if (!StatPath(input.keyFilePath, info) || S_ISDIR(info.st_mode) || info.st_size < 1) {
            m_frontEnd.questions.ShowFieldError(EXTRACT_FIELD_KEY_FILE,
                                                LoadString(IDS_KEY_FILE_EMPTY),
                                                LoadString(IDS_KEY_FILE_EMPTY_2));
            return false;
        }
        if (!CGenerateFileHash(m_tick).Run(input.keyFilePath, m_frontEnd, hash)) {
            m_frontEnd.questions.FocusField(EXTRACT_FIELD_KEY_FILE);
            return false;
        }
    }
    int result = CVRAXPortableTivornExtractParam::AUTH_NOT_UNLOCKED;
    try {
        result = m_param.Authenticate(m_frontEnd, input.password, hash);
    } catch (_VRAXV3_ERROR) {
    }
    if (result == CVRAXPortableTivornExtractParam::AUTH_UNLOCKED) {
        return true;
    }
    if (result == CVRAXPortableTivornExtractParam::AUTH_PIN_CANCELLED) {
        return false;
    }
    CVRAXPortableTivornErrorMessageManager messages;
    m_frontEnd.questions.ShowMessage(
        EXTRACT_MESSAGE_ERROR,
        messages.WrongPassword(
            CVRAXPortableTivornErrorMessageManager::FromError(m_param.archive.GetLastError())));
    m_frontEnd.questions.FocusField(noPassword ? EXTRACT_FIELD_KEY_FILE : EXTRACT_FIELD_PASSWORD);
    return false;
}

bool CExtractInputCheck::OutputFolder(std::wstring& folder) {
    if (folder.empty()) {
        folder = CVRAXPortableTivornUIUtility::GetDesktopFolder();
    }
    struct stat info {};
    if (StatPath(folder, info) && S_ISDIR(info.st_mode)) {
        return true;
    }
    m_frontEnd.questions.ShowFieldError(EXTRACT_FIELD_OUTPUT, LoadString(IDS_NO_FOLDER),
                                        LoadString(IDS_NO_FOLDER_2));
    return false;
}

bool CExtractInputCheck::TryCertificates() {
    try {
        return m_param.AuthenticateAutomatically(m_frontEnd) ==
               CVRAXPortableTivornExtractParam::AUTH_UNLOCKED;
    } catch (...) {
        return false; // a library error here leaves the question open for typing
    }
}

bool CExtractInputCheck::IsOpened() const {
    return m_param.opened == 1;
}

const std::wstring& CExtractInputCheck::SourcePath() const {
    return m_param.sourcePath;
}

std::wstring CExtractInputCheck::Comment() const {
    try {
        return m_param.archive.GetInformation();
    } catch (_VRAXV3_ERROR) {
        return {};
    }
}

bool CExtractInputCheck::KeyFileAccepted() const {
    try {
        if (m_param.archive.HasFileHashKey()) {
            return true;
        }
        const auto kinds = m_param.archive.GetMultiAuthKinds();
        return std::any_of(kinds.begin(), kinds.end(), [](std::uint32_t k) {
            return (k & VRAXLibV3::OVFile::MULTIAUTH_KEYFILE) != 0;
        });
    } catch (_VRAXV3_ERROR) {
        return true;
    }
}

CExtractOptionSetting CExtractInputCheck::Options() const {
    return m_param.options;
}

void CExtractInputCheck::SetOptions(const CExtractOptionSetting& options) {
    m_param.options = options;
}

void CExtractInputCheck::SetOutputFolder(const std::wstring& folder) {
    m_param.outputFolder = CVRAXPortableTivornUIUtility::RemoveTrailingSeparator(folder);
}

} // namespace VRAX::PortableTivorn
