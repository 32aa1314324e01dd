#include "app/shell/CVRAXPortableTivornExtractManager.h"

#include "app/shell/CArchiveListing.h"
#include "app/shell/CExtractInputCheck.h"
#include "app/shell/CExtractProgress.h"
#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/utility/StringTable.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

namespace {

using CUtility = CVRAXPortableTivornUIUtility;

} // namespace

CVRAXPortableTivornExtractManager::CVRAXPortableTivornExtractManager(
    CExtractSetting* settings, ICore* core, std::wstring path, const CExtractFrontEnd& frontEnd,
    int wizard)
    : m_param(settings, core), m_frontEnd(frontEnd), m_wizard(wizard) {
    m_param.sourcePath = std::move(path);
}

CVRAXPortableTivornExtractManager::EXTRACT_RESULT CVRAXPortableTivornExtractManager::Run() {
    try {
        if (!m_param.sourcePath.empty()) {
            std::wstring message;
            if (m_param.Open(message) == 0) {
                m_frontEnd.questions.ShowMessage(EXTRACT_MESSAGE_ERROR, message);
                return EXTRACT_RESULT_OPEN_FAILED;
            }
        }
        m_stop = EXTRACT_RESULT_CANCELLED;
        if (m_wizard == 1) {
            if (RunWizard() == 0) {
                return m_stop;
            }
        } else if (RunDialogs() == 0) {
            return m_stop;
        } else if (m_param.mode == VRAXV3_EXTRACTOR_MODE_EXTRACT && ChooseOutputFolder() == 0) {
            return m_stop;
        }
        return m_param.mode == VRAXV3_EXTRACTOR_MODE_LIST ? RunListing() : RunProgress();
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
    if (m_param.AuthenticateAutomatically(m_frontEnd) ==
        CVRAXPortableTivornExtractParam::AUTH_UNLOCKED) {
        return 1;
    }
    if (!m_suppliedPassword.IsEmpty() || !m_suppliedKeyFile.empty()) {
        CExtractPasswordInput supplied;
        supplied.password = m_suppliedPassword;
        supplied.keyFilePath = m_suppliedKeyFile;
        if (CExtractInputCheck(m_param, m_frontEnd, m_tick).Password(supplied)) {
            return 1;
        }
        // A wrong secret given with the request is the answer, not a reason to ask: a script
        // that named its secret never waits at a prompt (as 7-Zip's -p and gpg's --batch).
        m_stop = EXTRACT_RESULT_NOT_UNLOCKED;
        return 0;
    }
    if (!RunAuthPasswordDialog()) {
        m_stop = EXTRACT_RESULT_NOT_UNLOCKED;
        return 0;
    }
    return 1;
}

int CVRAXPortableTivornExtractManager::RunWizard() {
    CExtractInputCheck steps(m_param, m_frontEnd, m_tick);
    return m_frontEnd.questions.RunWizard(steps) ? 1 : 0;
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
        switch (CExtractProgress(m_tick).Run(m_param, m_frontEnd)) {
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

CVRAXPortableTivornExtractManager::EXTRACT_RESULT CVRAXPortableTivornExtractManager::RunListing() {
    switch (CArchiveListing().Run(m_param, m_frontEnd)) {
    case CArchiveListing::LISTING_RESULT_DONE:
        return EXTRACT_RESULT_DONE;
    case CArchiveListing::LISTING_RESULT_CANCELLED:
        return EXTRACT_RESULT_INTERRUPTED;
    default:
        return EXTRACT_RESULT_FAILED;
    }
}

// --- the dialogs, with the checks behind their OK

bool CVRAXPortableTivornExtractManager::RunSelectFileDialog() {
    CExtractInputCheck check(m_param, m_frontEnd, m_tick);
    return m_frontEnd.questions.RunSelectFile(
        [&](std::wstring& path) { return check.SelectFile(path); });
}

bool CVRAXPortableTivornExtractManager::RunAuthPasswordDialog() {
    CExtractInputCheck check(m_param, m_frontEnd, m_tick);
    return m_frontEnd.questions.RunPassword(
        {check.Comment(), check.KeyFileAccepted()}, [&check] { return check.TryCertificates(); },
        [&](const CExtractPasswordInput& input) { return check.Password(input); });
}

bool CVRAXPortableTivornExtractManager::RunSelectOutputPathDialog(std::wstring& folder) {
    CExtractInputCheck check(m_param, m_frontEnd, m_tick);
    if (!m_frontEnd.questions.RunOutputFolder(
            [&](std::wstring& typed) { return check.OutputFolder(typed); }, folder)) {
        return false;
    }
    folder = CUtility::RemoveTrailingSeparator(folder);
    return true;
}

} // namespace VRAX::PortableTivorn
