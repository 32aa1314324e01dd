#include "app/shell/CExtractJob.h"

#include "app/shell/CExtractPolicy.h"
#include "app/utility/HostPath.h"

namespace VRAX::PortableTivorn {

std::vector<CExtractJob::EXTRACT_RESULT> CExtractJob::Run(const CExtractRequest& request) {
    std::vector<EXTRACT_RESULT> results;
    if (request.containers.empty() && request.named == EXTRACT_NAMED_WINDOW) {
        results.push_back(RunContainer(request, {}));
        return results;
    }
    for (const auto& container : request.containers) {
        if (m_frontEnd.runner.IsCancelRequested()) {
            break;
        }
        results.push_back(RunContainer(request, container));
    }
    return results;
}

CExtractJob::EXTRACT_RESULT CExtractJob::RunContainer(const CExtractRequest& request,
                                                      const std::wstring& named) {
    try {
        CVRAXPortableTivornErrorMessageManager messages;
        const bool commandLine = request.named == EXTRACT_NAMED_COMMAND_LINE;
        std::wstring path = named;
        if (commandLine) {
            int error = 0;
            const auto resolved = ResolveHostPath(named, error);
            if (!resolved) {
                m_frontEnd.questions.ShowMessage(
                    EXTRACT_MESSAGE_ERROR,
                    messages.SystemError(static_cast<std::uint32_t>(error), named));
                return CVRAXPortableTivornExtractManager::EXTRACT_RESULT_OPEN_FAILED;
            }
            path = *resolved;
        }
        // A private copy: the live settings stay as they are.
        CExtractSetting settings = m_core.GetSetting().extract;
        if (request.output == EXTRACT_OUTPUT_ASK) {
            settings.output.locationType = COutputSetting::OUTPUT_LOCATION_ASK;
        } else if (request.output == EXTRACT_OUTPUT_FOLDER) {
            settings.output.locationType = COutputSetting::OUTPUT_LOCATION_FOLDER;
            settings.output.path = request.outputFolder;
        }
        CExtractPolicy::ApplyExisting(settings.option, request.existing);
        if (request.folderMode) {
            CExtractPolicy::SetFolderMode(settings.option, *request.folderMode);
        }
        // A container chosen in a window without a name is chosen by the wizard.
        const int wizard = !commandLine && path.empty() ? 1 : 0;
        CVRAXPortableTivornExtractManager manager(&settings, &m_core, path, m_frontEnd, wizard);
        manager.SetProgressTick(m_tick);
        auto& param = manager.GetParam();
        // Named on a command line: checked and opened once with the command line's messages;
        // the same open container is unlocked and extracted. A dropped file is opened by the
        // driver, with its messages.
        if (commandLine) {
            if (auto failure = param.OpenChecked(path)) {
                m_frontEnd.questions.ShowMessage(EXTRACT_MESSAGE_ERROR,
                                                 messages.CommandLine(failure));
                return CVRAXPortableTivornExtractManager::EXTRACT_RESULT_OPEN_FAILED;
            }
        }
        param.mode = request.mode;
        param.streamFd = request.streamFd;
        param.selection = request.selection;
        param.damage = request.damage;
        param.writeFailure = request.writeFailure;
        param.replaceFilesWithFolders = request.replaceFilesWithFolders;
        param.reportWritten = request.reportWritten;
        param.keepExisting = request.existing == EXTRACT_EXISTING_KEEP;
        manager.SetSuppliedSecrets(request.password, request.keyFile);
        return manager.Run();
    } catch (...) {
        // The driver ends quietly on anything it did not report itself.
        return CVRAXPortableTivornExtractManager::EXTRACT_RESULT_FAILED;
    }
}

} // namespace VRAX::PortableTivorn
