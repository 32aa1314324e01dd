#include "app/shell/CVRAXPortableTivornExtractManager.h"

#include <sys/stat.h>

#include "app/shell/CExtractProgress.h"
#include "app/shell/CGenerateFileHash.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/utility/StringTable.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

namespace {

using CUtility = CVRAXPortableTivornUIUtility;

bool StatPath(const std::wstring& path, struct stat& info) {
    return !path.empty() && ::stat(VRAXLibV3::utility::ToUtf8(path).c_str(), &info) == 0;
}

} // namespace

CVRAXPortableTivornExtractManager::CVRAXPortableTivornExtractManager(CExtractSetting* settings,
                                                                     ICore* core, std::wstring path,
                                                                     IExtractDialogs& dialogs,
                                                                     int wizard)
    : m_param(settings, core), m_dialogs(dialogs), m_wizard(wizard) {
    m_param.sourcePath = std::move(path);
}

CVRAXPortableTivornExtractManager::EXTRACT_RESULT CVRAXPortableTivornExtractManager::Run() {
    try {
        if (!m_param.sourcePath.empty()) {
            std::wstring message;
            if (m_param.Open(message) == 0) {
                m_dialogs.ShowMessage(EXTRACT_MESSAGE_ERROR, message);
                return EXTRACT_RESULT_OPEN_FAILED;
            }
        }
        m_stop = EXTRACT_RESULT_CANCELLED;
        if (m_wizard == 1) {
            if (RunWizard() == 0) {
                return m_stop;
            }
        } else if (RunDialogs() == 0 || ChooseOutputFolder() == 0) {
            return m_stop;
        }
        return RunProgress();
    } catch (...) {
        return EXTRACT_RESULT_FAILED;
    }
}

int CVRAXPortableTivornExtractManager::RunDialogs() {
    if (m_param.settings != nullptr) {
        m_param.options = m_param.settings->option;
    }
    if (m_param.opened == 0 && !RunSelectFileDialog()) {
        return 0;
    }
    if (m_param.AuthenticateAutomatically(m_dialogs) ==
        CVRAXPortableTivornExtractParam::AUTH_UNLOCKED) {
        return 1;
    }
    if (!RunAuthPasswordDialog()) {
        m_stop = EXTRACT_RESULT_NOT_UNLOCKED;
        return 0;
    }
    return 1;
}

int CVRAXPortableTivornExtractManager::RunWizard() {
    return m_dialogs.RunWizard(m_param) ? 1 : 0;
}

int CVRAXPortableTivornExtractManager::ChooseOutputFolder() {
    const COutputSetting& output = m_param.settings->output;
    std::wstring folder;
    switch (output.locationType) {
    case COutputSetting::OUTPUT_LOCATION_FOLDER:
        folder = output.path.empty() ? CUtility::GetDesktopFolder() : output.path;
        folder = CUtility::RemoveTrailingSeparator(folder);
        break;
    case COutputSetting::OUTPUT_LOCATION_ASK:
        if (!RunSelectOutputPathDialog(folder)) {
            return 0;
        }
        break;
    case COutputSetting::OUTPUT_LOCATION_SOURCE:
        folder = CUtility::GetParentFolder(m_param.sourcePath);
        break;
    case COutputSetting::OUTPUT_LOCATION_APPLICATION:
        folder = CUtility::GetApplicationFolder();
        break;
    default:
        return 0;
    }
    if (folder.empty()) {
        return 0;
    }
    m_param.outputFolder = folder;
    return 1;
}

CVRAXPortableTivornExtractManager::EXTRACT_RESULT CVRAXPortableTivornExtractManager::RunProgress() {
    try {
        switch (CExtractProgress(m_tick).Run(m_param, m_dialogs)) {
        case CExtractProgress::PROGRESS_RESULT_DONE:
            return EXTRACT_RESULT_DONE;
        case CExtractProgress::PROGRESS_RESULT_CANCELLED:
            return EXTRACT_RESULT_INTERRUPTED;
        default:
            return EXTRACT_RESULT_FAILED;
        }
    } catch (...) {
        return EXTRACT_RESULT_FAILED;
    }
}

// --- the dialogs' checks

bool CVRAXPortableTivornExtractManager::RunSelectFileDialog() {
    for (;;) {
        std::wstring path;
        if (!m_dialogs.SelectFile(path)) {
            return false;
        }
        if (path.empty()) {
            m_dialogs.ShowMessage(EXTRACT_MESSAGE_INFORMATION,
                                  LoadString(IDS_NO_CONTAINER) + LoadString(IDS_NO_CONTAINER_2));
            continue;
        }
        m_param.sourcePath = path;
        std::wstring message;
        if (m_param.Open(message) == 1) {
            return true;
        }
        m_dialogs.ShowMessage(EXTRACT_MESSAGE_ERROR, message);
        m_param.sourcePath.clear();
    }
}

bool CVRAXPortableTivornExtractManager::RunAuthPasswordDialog() {
    CVRAXPortableTivornErrorMessageManager messages;
    std::wstring comment;
    try {
        comment = m_param.archive.GetInformation();
    } catch (_VRAXV3_ERROR) {
    }
    for (;;) {
        if (m_dialogs.IsCancelRequested()) {
            return false;
        }
        CExtractPasswordInput input;
        if (!m_dialogs.AskPassword(comment, input)) {
            return false;
        }
        const bool noPassword = input.password.IsEmpty() || [&] {
            secure::STL::wstring plain;
            input.password.Get(plain);
            return plain.empty();
        }();
        if (noPassword && input.keyFilePath.empty()) {
            m_dialogs.ShowMessage(EXTRACT_MESSAGE_INFORMATION, LoadString(IDS_NO_SECRET));
            continue;
        }
        std::vector<std::uint8_t> hash;
        if (!input.keyFilePath.empty()) {
            struct stat info {};
            if (!StatPath(input.keyFilePath, info) || S_ISDIR(info.st_mode) || info.st_size < 1) {
                m_dialogs.ShowMessage(EXTRACT_MESSAGE_INFORMATION,
                                      LoadString(IDS_KEY_FILE_EMPTY) +
                                          LoadString(IDS_KEY_FILE_EMPTY_2));
                continue;
            }
            if (!CGenerateFileHash(m_tick).Run(input.keyFilePath, m_dialogs, hash)) {
                continue;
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
            continue;
        }
        m_dialogs.ShowMessage(
            EXTRACT_MESSAGE_ERROR,
            messages.WrongPassword(
                CVRAXPortableTivornErrorMessageManager::FromError(m_param.archive.GetLastError())));
    }
}

bool CVRAXPortableTivornExtractManager::RunSelectOutputPathDialog(std::wstring& folder) {
    for (;;) {
        std::wstring typed;
        if (!m_dialogs.AskOutputFolder(typed)) {
            return false;
        }
        if (typed.empty()) {
            typed = CUtility::GetDesktopFolder();
        }
        struct stat info {};
        if (StatPath(typed, info) && S_ISDIR(info.st_mode)) {
            folder = CUtility::RemoveTrailingSeparator(typed);
            return true;
        }
        m_dialogs.ShowMessage(EXTRACT_MESSAGE_INFORMATION,
                              LoadString(IDS_NO_FOLDER) + LoadString(IDS_NO_FOLDER_2));
    }
}

} // namespace VRAX::PortableTivorn
