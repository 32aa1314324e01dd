#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "app/shell/CExtractFrontEnd.h"
#include "app/shell/CGeneratorPostSync.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/shell/CWorkerThread.h"

namespace VRAX::PortableTivorn {

// One long library operation on a worker thread, driven from the front end's thread by calls
// from outside: Start, then OnEvent for every event the worker posts (the worker waits until it
// has been handled) and OnTick between events, until IsEnded; Result tells how it ended. The
// end message has then been shown once. A front end without an event loop pumps it with
// RunToEnd; a desktop front end feeds it from its own loop (SetPostedNotify wakes it).
class CWorkerSession {
public:
    enum SESSION_RESULT : int {
        SESSION_RESULT_DONE = 0,
        SESSION_RESULT_CANCELLED = 1, // stopped on the user's request
        SESSION_RESULT_FAILED = 2,
    };

    CWorkerSession(const CExtractFrontEnd& frontEnd, std::chrono::milliseconds tick);
    virtual ~CWorkerSession();
    CWorkerSession(const CWorkerSession&) = delete;
    CWorkerSession& operator=(const CWorkerSession&) = delete;

    // Called on the worker thread each time an event waits to be handled; the receiver then
    // takes the event on its own thread. May be set after Start (take any event waiting then).
    void SetPostedNotify(std::function<void()> notify) { m_channel.SetPostedNotify(notify); }
    // Sets the operation up and starts its worker. False when that failed: the message was
    // shown, the session has ended and Result is SESSION_RESULT_FAILED.
    bool Start();

    // The event the worker posted, waiting up to timeout for one.
    std::optional<WndEvent::CEvent> TakeEvent(std::chrono::milliseconds timeout = {});
    // Handles one taken event, then lets the worker go on.
    void OnEvent(const WndEvent::CEvent& event);
    // Between events: a status refresh and the cancel poll. Does nothing while an event is
    // being handled (a question is open) or after the end.
    void OnTick();
    // Asks the library to stop the operation. False while it has not started yet (nothing can
    // be cancelled then) and after the request was sent once.
    bool Cancel();
    // Takes events and ticks between them until the end (front ends without an event loop).
    void RunToEnd();

    bool IsEnded() const { return m_ended; }
    SESSION_RESULT Result() const { return m_result; }
    std::chrono::milliseconds GetTick() const { return m_tick; }

protected:
    CExtractFrontEnd& FrontEnd() { return m_frontEnd; }
    // The end of a worker that did not succeed: the cancel notice when the library reports a
    // cancel, otherwise the failure text that failed builds from the error.
    using CFailureText = std::wstring (CVRAXPortableTivornErrorMessageManager::*)(
        const CVRAXPortableTivornErrorMessageManager::Detail&) const;
    SESSION_RESULT ReportFailure(const VRAXLibV3::STL::CErrorWin& lastError, CFailureText failed);
    WndEvent::CGeneratorPostSync& Channel() { return m_channel; }
    // Derived destructors call it while the objects their worker uses are still alive.
    void StopWorker();

    // Sets the library object up (throws the library's status on failure) and makes the worker.
    virtual std::unique_ptr<Thread::CWorkerThread> CreateWorker() = 0;
    // The message when the set-up failed.
    virtual void ReportSetUpFailure() = 0;
    // One library event (start, progress, end, question).
    virtual void HandleEvent(const WndEvent::CEvent& event) = 0;
    // True once the running operation is known (after its start event).
    virtual bool HasOperation() const = 0;
    virtual void Refresh() = 0;
    virtual void CancelOperation() = 0;
    // After the worker ended: shows the end message where there is one and tells the result.
    virtual SESSION_RESULT Finish(bool workerSucceeded) = 0;
    // A cancel was sent to the library (also by a question's Cancel).
    void MarkCancelSent() { m_cancelSent = true; }

private:
    void PollCancel();
    void End();

    CExtractFrontEnd m_frontEnd;
    std::chrono::milliseconds m_tick;
    WndEvent::CGeneratorPostSync m_channel;
    std::unique_ptr<Thread::CWorkerThread> m_worker;
    bool m_inEvent = false;
    bool m_cancelSent = false;
    bool m_ended = false;
    SESSION_RESULT m_result = SESSION_RESULT_FAILED;
};

} // namespace VRAX::PortableTivorn
