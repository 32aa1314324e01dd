#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace VRAX::PortableTivorn::WndEvent {

// One event of a worker, as the front end's thread receives it.
struct CEvent {
    std::int32_t event = 0;
    void* value = nullptr;
};

// Post-and-wait between a worker and the front end's thread: the worker posts one event and
// blocks until the receiver has handled it, so an answer set while handling (overwrite or not)
// is in place when the worker goes on. Once closed, nothing is posted and nobody waits.
class CGeneratorPostSync {
public:
    enum : std::int32_t { EVENT_WORKER_END = -1 };

    // Worker side. False when the receiver is gone (closed).
    bool PostAndWait(std::int32_t event, void* value);
    // Called on the worker's thread after each post, before it waits: a receiver with its own
    // event loop wakes up there and takes the event. May be set while the worker runs.
    void SetPostedNotify(std::function<void()> notify);

    // Receiver side: the next posted event, or nothing after timeout. Handled() must follow
    // every event received.
    std::optional<CEvent> Wait(std::chrono::milliseconds timeout);
    void Handled();
    // The receiver stops listening: a waiting worker is released, later posts return at once.
    void Close();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<CEvent> m_pending;
    bool m_taken = false;
    bool m_handled = false;
    bool m_closed = false;
    std::function<void()> m_posted;
};

} // namespace VRAX::PortableTivorn::WndEvent
