#include "app/shell/CFileHashWorkerSession.h"

#include "app/shell/CExtractWorkerSession.h"
#include "app/shell/CGenerateFileHashThread.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "library/core/IFileHashGeneratorStatus.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

CFileHashWorkerSession::CFileHashWorkerSession(std::wstring path, const CExtractFrontEnd& frontEnd,
                                               std::chrono::milliseconds tick)
    : CWorkerSession(frontEnd, tick), m_path(std::move(path)) {}

CFileHashWorkerSession::~CFileHashWorkerSession() {
    StopWorker();
}

std::unique_ptr<Thread::CWorkerThread> CFileHashWorkerSession::CreateWorker() {
    m_generator.Create();
    m_generator.SetFilePath(m_path);
    return std::make_unique<Thread::CGenerateFileHashThread>(Channel(), m_generator);
}

void CFileHashWorkerSession::ReportSetUpFailure() {
    CVRAXPortableTivornErrorMessageManager messages;
    FrontEnd().questions.ShowMessage(
        EXTRACT_MESSAGE_ERROR,
        messages.AnalysisFailed(
            CVRAXPortableTivornErrorMessageManager::FromError(m_generator.GetLastError())));
}

void CFileHashWorkerSession::HandleEvent(const WndEvent::CEvent& event) {
    switch (event.event) {
    case VRAXLibV3::VRAX::FILEHASH_EVENT_START:
        m_manager = VRAXLibV3::STL::CFileHashGeneratorManager(event.value);
        break;
    case VRAXLibV3::VRAX::FILEHASH_EVENT_OPEN:
        ReadProgress();
        break;
    case VRAXLibV3::VRAX::FILEHASH_EVENT_END:
        if (m_manager.GetStatus().GetState() == VRAXLibV3::VRAX::FILEHASH_STATE_FAILED) {
            m_error = true;
        } else {
            ReadProgress();
        }
        m_manager = VRAXLibV3::STL::CFileHashGeneratorManager();
        break;
    default:
        break;
    }
}

void CFileHashWorkerSession::Refresh() {
    ReadProgress();
}

void CFileHashWorkerSession::ReadProgress() {
    const VRAXLibV3::STL::CFileHashGeneratorStatus status = m_manager.GetStatus();
    m_fileSize = status.GetFileSize();
    m_hashedSize = status.GetHashedSize();
    FrontEnd().progress.OnHashProgress(m_path);
}

std::uint32_t CFileHashWorkerSession::GetPercent() const {
    return CExtractWorkerSession::Percent(m_hashedSize, m_fileSize);
}

void CFileHashWorkerSession::CancelOperation() {
    m_manager.Cancel();
}

CWorkerSession::SESSION_RESULT CFileHashWorkerSession::Finish(bool workerSucceeded) {
    if (!m_error && workerSucceeded) {
        try {
            m_hash = m_generator.GetHash();
            return SESSION_RESULT_DONE;
        } catch (_VRAXV3_ERROR) {
        }
    }
    return ReportFailure(m_generator.GetLastError(),
                         &CVRAXPortableTivornErrorMessageManager::AnalysisFailed);
}

} // namespace VRAX::PortableTivorn
