#include "app/shell/CExtractWorkerSession.h"

#include "app/shell/CArchiveListing.h"
#include "app/shell/CExtractPolicy.h"
#include "app/shell/CExtractThread.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/shell/CVRAXPortableTivornExtractParam.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

namespace {

CExtractProgressState StateOf(const VRAXLibV3::STL::CExtractorStatus& status) {
    CExtractProgressState state;
    state.itemName = status.GetItemName();
    state.overallPercent =
        CExtractWorkerSession::Percent(status.GetDoneSize(), status.GetTotalSize());
    state.itemPercent =
        CExtractWorkerSession::Percent(status.GetItemWritten(), status.GetItemSize());
    state.doneCount = status.GetDoneCount();
    state.totalCount = status.GetTotalCount();
    state.doneSize = status.GetDoneSize();
    state.totalSize = status.GetTotalSize();
    state.itemWritten = status.GetItemWritten();
    state.itemSize = status.GetItemSize();
    state.baseFolder = status.GetBaseFolder();
    state.outcome = status.GetOutcome();
    return state;
}

} // namespace

CExtractWorkerSession::CExtractWorkerSession(CVRAXPortableTivornExtractParam& param,
                                             const CExtractFrontEnd& frontEnd,
                                             std::chrono::milliseconds tick)
    : CWorkerSession(frontEnd, tick), m_param(param) {}

CExtractWorkerSession::~CExtractWorkerSession() {
    // The worker must end before the extractor it uses goes.
    StopWorker();
}

std::uint32_t CExtractWorkerSession::Percent(std::uint64_t part, std::uint64_t whole) {
    const std::uint64_t step = whole / 100;
    if (step == 0) {
        return 0;
    }
    const std::uint64_t percent = part / step;
    return static_cast<std::uint32_t>(percent > 100 ? 100 : percent);
}

std::unique_ptr<Thread::CWorkerThread> CExtractWorkerSession::CreateWorker() {
    m_extractor.Create();
    m_extractor.SetArchiveFile(m_param.archive);
    m_extractor.SetMode(m_param.mode);
    m_extractor.SetOutputFolder(m_param.outputFolder);
    m_extractor.SetFolderMode(m_param.GetFolderMode());
    m_extractor.SetOverwriteMode(m_param.GetOverwriteMode());
    m_extractor.SetDamagePolicy(m_param.damage);
    m_extractor.SetWriteFailurePolicy(m_param.writeFailure);
    m_extractor.SetReplaceFilesWithFolders(m_param.replaceFilesWithFolders);
    if (m_param.streamFd >= 0) {
        m_extractor.SetOutputStream(m_param.streamFd);
    }
    m_param.selection.ApplyTo(m_extractor);
    m_extractor.SetReportWritten(m_param.reportWritten);
    auto worker = std::make_unique<Thread::CExtractThread>(Channel(), m_extractor);
    worker->ForwardWrittenItems(m_param.reportWritten);
    return worker;
}

void CExtractWorkerSession::ReportSetUpFailure() {
    CVRAXPortableTivornErrorMessageManager messages;
    FrontEnd().questions.ShowMessage(
        EXTRACT_MESSAGE_ERROR,
        messages.ExtractFailed(CVRAXPortableTivornErrorMessageManager::FromError(
            m_extractor ? m_extractor.GetLastError() : m_param.archive.GetLastError())));
}

void CExtractWorkerSession::HandleEvent(const WndEvent::CEvent& event) {
    switch (event.event) {
    case VRAXV3_EXTRACTOR_EVENT_START:
        m_manager = VRAXLibV3::STL::CExtractorManager(event.value);
        FrontEnd().progress.OnExtractStarted(m_manager.GetStatus().GetArchivePath());
        Refresh();
        break;
    case VRAXV3_EXTRACTOR_EVENT_END: {
        const auto status = m_manager.GetStatus();
        FrontEnd().progress.OnExtractProgress(StateOf(status));
        if (status.GetState() == VRAXV3_EXTRACTOR_STATE_ERROR_ENDED) {
            m_error = true;
        }
        m_manager = VRAXLibV3::STL::CExtractorManager();
        break;
    }
    case VRAXV3_EXTRACTOR_EVENT_QUESTION: {
        try {
            Refresh();
        } catch (_VRAXV3_ERROR) {
        }
        const auto question = m_manager.GetUpdateStatus();
        CExtractOverwriteQuestion asked;
        asked.path = question.GetPath();
        asked.existing = question.GetExistingFileData();
        asked.archived = question.GetArchivedFileData();
        if (const auto response =
                CExtractPolicy::Response(FrontEnd().questions.AskOverwrite(asked))) {
            m_manager.SetResponse(*response);
        } else {
            MarkCancelSent();
            m_manager.Cancel();
        }
        break;
    }
    case VRAXV3_EXTRACTOR_EVENT_DAMAGED_ITEM:
        if (event.value != nullptr) {
            FrontEnd().progress.OnDamagedItem(
                ListedItemOf(*static_cast<const VRAXV3_EXTRACTOR_ITEM*>(event.value)));
        }
        break;
    case VRAXV3_EXTRACTOR_EVENT_FAILED_ITEM:
        if (event.value != nullptr) {
            FrontEnd().progress.OnFailedItem(
                ListedItemOf(*static_cast<const VRAXV3_EXTRACTOR_ITEM*>(event.value)));
        }
        break;
    case VRAXV3_EXTRACTOR_EVENT_RENAMED_ITEM:
        if (event.value != nullptr) {
            FrontEnd().progress.OnRenamedItem(
                ListedItemOf(*static_cast<const VRAXV3_EXTRACTOR_ITEM*>(event.value)));
        }
        break;
    case VRAXV3_EXTRACTOR_EVENT_WRITTEN_ITEM:
        if (event.value != nullptr) {
            FrontEnd().progress.OnWrittenItem(
                ListedItemOf(*static_cast<const VRAXV3_EXTRACTOR_ITEM*>(event.value)));
        }
        break;
    default:
        break;
    }
}

void CExtractWorkerSession::Refresh() {
    FrontEnd().progress.OnExtractProgress(StateOf(m_manager.GetStatus()));
}

void CExtractWorkerSession::CancelOperation() {
    m_manager.Cancel();
}

CWorkerSession::SESSION_RESULT CExtractWorkerSession::Finish(bool workerSucceeded) {
    FrontEnd().progress.OnExtractEnded();
    // An extraction that fails before it starts never sends its end event: the worker's own
    // result counts as well.
    if (!m_error && workerSucceeded) {
        for (const auto& pattern : m_param.selection.Unmatched(m_extractor)) {
            FrontEnd().progress.OnPatternUnmatched(pattern);
        }
        return SESSION_RESULT_DONE;
    }
    return ReportFailure(m_extractor.GetLastError(),
                         &CVRAXPortableTivornErrorMessageManager::ExtractFailed);
}

} // namespace VRAX::PortableTivorn
