#include "app/shell/CWorkerSession.h"

#include "app/stl/CError.h"

#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

CWorkerSession::CWorkerSession(const CExtractFrontEnd& frontEnd, std::chrono::milliseconds tick)
    : m_frontEnd(frontEnd), m_tick(tick) {}

CWorkerSession::~CWorkerSession() {
    StopWorker();
}

void CWorkerSession::StopWorker() {
    // Destroying the worker releases it when it still waits, then joins it.
    m_worker.reset();
}

bool CWorkerSession::Start() {
    try {
        m_worker = CreateWorker();
    } catch (_VRAXV3_ERROR) {
        m_worker.reset();
    }
    if (!m_worker) {
        // No worker exists that could report this: report it here.
        ReportSetUpFailure();
        m_ended = true;
        m_result = SESSION_RESULT_FAILED;
        return false;
    }
    m_worker->Start();
    return true;
}

std::optional<WndEvent::CEvent> CWorkerSession::TakeEvent(std::chrono::milliseconds timeout) {
    if (m_ended || !m_worker) {
        return std::nullopt;
    }
    return m_channel.Wait(timeout);
}

void CWorkerSession::OnEvent(const WndEvent::CEvent& event) {
    if (m_ended) {
        return;
    }
    m_inEvent = true;
    const bool end = event.event == WndEvent::CGeneratorPostSync::EVENT_WORKER_END;
    if (!end) {
        try {
            HandleEvent(event);
        } catch (_VRAXV3_ERROR) {
            // A failing read leaves the library to end the operation its own way.
        }
        // Before the worker goes on, so a cancel asked for meanwhile stops it at once.
        PollCancel();
    }
    m_channel.Handled();
    m_inEvent = false;
    if (end) {
        End();
    }
}

void CWorkerSession::OnTick() {
    if (m_ended || m_inEvent || !m_worker) {
        return;
    }
    if (HasOperation()) {
        try {
            Refresh();
        } catch (_VRAXV3_ERROR) {
            // The next tick tries again.
        }
    }
    PollCancel();
}

bool CWorkerSession::Cancel() {
    if (m_ended || m_cancelSent || !HasOperation()) {
        return false;
    }
    try {
        CancelOperation();
    } catch (_VRAXV3_ERROR) {
    }
    m_cancelSent = true;
    return true;
}

void CWorkerSession::RunToEnd() {
    while (!m_ended && m_worker) {
        if (const auto event = TakeEvent(m_tick)) {
            OnEvent(*event);
        } else {
            OnTick();
        }
    }
}

void CWorkerSession::PollCancel() {
    if (!m_cancelSent && HasOperation() && m_frontEnd.runner.IsCancelRequested()) {
        Cancel();
    }
}

void CWorkerSession::End() {
    m_ended = true;
    m_worker->Join();
    m_result = Finish(m_worker->Succeeded());
}

CWorkerSession::SESSION_RESULT
CWorkerSession::ReportFailure(const VRAXLibV3::STL::CErrorWin& lastError, CFailureText failed) {
    CVRAXPortableTivornErrorMessageManager messages;
    bool cancelled = false;
    try {
        cancelled = lastError && lastError.GetCode() == VRAXV3_E_CANCEL;
    } catch (_VRAXV3_ERROR) {
    }
    if (cancelled) {
        m_frontEnd.questions.ShowMessage(EXTRACT_MESSAGE_INFORMATION, messages.Cancelled());
        return SESSION_RESULT_CANCELLED;
    }
    m_frontEnd.questions.ShowMessage(
        EXTRACT_MESSAGE_ERROR,
        (messages.*failed)(CVRAXPortableTivornErrorMessageManager::FromError(lastError)));
    return SESSION_RESULT_FAILED;
}

} // namespace VRAX::PortableTivorn
