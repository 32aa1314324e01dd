#include "app/shell/CExtractInputCheck.h"

#include <sys/stat.h>

#include "app/shell/CGenerateFileHash.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/shell/CVRAXPortableTivornExtractParam.h"
#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/utility/StringTable.h"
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
        m_dialogs.ShowFieldError(EXTRACT_FIELD_SOURCE, LoadString(IDS_NO_CONTAINER),
                                 LoadString(IDS_NO_CONTAINER_2));
        return false;
    }
    m_param.sourcePath = path;
    std::wstring message;
    if (m_param.Open(message) == 1) {
        return true;
    }
    m_dialogs.ShowMessage(EXTRACT_MESSAGE_ERROR, message);
    m_dialogs.FocusField(EXTRACT_FIELD_SOURCE);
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
        m_dialogs.ShowMessage(EXTRACT_MESSAGE_INFORMATION, LoadString(IDS_NO_SECRET));
        m_dialogs.FocusField(EXTRACT_FIELD_PASSWORD);
        return false;
    }
    std::vector<std::uint8_t> hash;
    if (!input.keyFilePath.empty()) {
        struct stat info {};
        if (!StatPath(input.keyFilePath, info) || S_ISDIR(info.st_mode) || info.st_size < 1) {
            m_dialogs.ShowFieldError(EXTRACT_FIELD_KEY_FILE, LoadString(IDS_KEY_FILE_EMPTY),
                                     LoadString(IDS_KEY_FILE_EMPTY_2));
            return false;
        }
        if (!CGenerateFileHash(m_tick).Run(input.keyFilePath, m_dialogs, hash)) {
            m_dialogs.FocusField(EXTRACT_FIELD_KEY_FILE);
            return false;
        }
    }
    int result = CVRAXPortableTivornExtractParam::AUTH_NOT_UNLOCKED;
    try {
        result = m_param.Authenticate(m_dialogs, input.password, hash);
    } catch (_VRAXV3_ERROR) {
    }
    if (result == CVRAXPortableTivornExtractParam::AUTH_UNLOCKED) {
        return true;
    }
    if (result == CVRAXPortableTivornExtractParam::AUTH_PIN_CANCELLED) {
        return false;
    }
    CVRAXPortableTivornErrorMessageManager messages;
    m_dialogs.ShowMessage(EXTRACT_MESSAGE_ERROR,
                          messages.WrongPassword(CVRAXPortableTivornErrorMessageManager::FromError(
                              m_param.archive.GetLastError())));
    m_dialogs.FocusField(noPassword ? EXTRACT_FIELD_KEY_FILE : EXTRACT_FIELD_PASSWORD);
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
    m_dialogs.ShowFieldError(EXTRACT_FIELD_OUTPUT, LoadString(IDS_NO_FOLDER),
                             LoadString(IDS_NO_FOLDER_2));
    return false;
}

} // namespace VRAX::PortableTivorn
