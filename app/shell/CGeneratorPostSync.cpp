#include "app/shell/CGeneratorPostSync.h"

namespace VRAX::PortableTivorn::WndEvent {

bool CGeneratorPostSync::PostAndWait(std::int32_t event, void* value) {
    std::unique_lock lock(m_mutex);
    if (m_closed) {
        return false;
    }
    m_pending = CEvent{event, value};
    m_taken = false;
    m_handled = false;
    m_changed.notify_all();
    if (m_posted) {
        const std::function<void()> posted = m_posted;
        lock.unlock();
        posted();
        lock.lock();
    }
    m_changed.wait(lock, [this] { return m_handled || m_closed; });
    m_pending.reset();
    return m_handled;
}

void CGeneratorPostSync::SetPostedNotify(std::function<void()> notify) {
    std::lock_guard lock(m_mutex);
    m_posted = std::move(notify);
}

std::optional<CEvent> CGeneratorPostSync::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    const bool ready = m_changed.wait_for(lock, timeout, [this] { return m_pending && !m_taken; });
    if (!ready) {
        return std::nullopt;
    }
    m_taken = true;
    return m_pending;
}

void CGeneratorPostSync::Handled() {
    std::lock_guard lock(m_mutex);
    m_handled = true;
    m_changed.notify_all();
}

void CGeneratorPostSync::Close() {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_changed.notify_all();
}

} // namespace VRAX::PortableTivorn::WndEvent
