#include "app/usb/CEnumeratorThread.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace VRAX::USB {

CEnumeratorThread::CEnumeratorThread(std::shared_ptr<IEnumerator> source,
                                     std::unique_ptr<CDeviceChangeMonitor> monitor)
    : m_source(std::move(source)), m_monitor(std::move(monitor)),
      m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (m_wake < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
}

CEnumeratorThread::~CEnumeratorThread() {
    ::close(m_wake);
}

void CEnumeratorThread::Wake() {
    const std::uint64_t one = 1;
    // A full counter already wakes the thread; nothing more to do then.
    (void)!::write(m_wake, &one, sizeof(one));
}

void CEnumeratorThread::RequestRescan() {
    const std::lock_guard<std::mutex> lock(m_flagLock);
    if (m_running) {
        m_again = true;
    } else {
        Wake();
    }
}

void CEnumeratorThread::RequestStop() {
    m_stop.store(true);
    Wake();
}

void CEnumeratorThread::RunPasses() {
    {
        const std::lock_guard<std::mutex> lock(m_flagLock);
        m_running = true;
    }
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(m_flagLock);
            m_again = false;
        }
        CEnumeratorExImplDataList fresh;
        // A pass that could not read the system at all keeps the list as it was. A pass counts
        // once its list is published and its listeners are told.
        if (m_source->Enumerate(fresh)) {
            Publish(fresh);
        }
        m_passes.fetch_add(1);
        // Checked and cleared under one lock, so a request is either seen here or wakes the
        // thread; none is lost between the two.
        const std::lock_guard<std::mutex> lock(m_flagLock);
        if (!m_again || m_stop.load()) {
            m_running = false;
            m_again = false;
            return;
        }
    }
}

void CEnumeratorThread::Publish(CEnumeratorExImplDataList& fresh) {
    {
        const std::lock_guard<std::mutex> lock(m_listLock);
        if (fresh == m_devices) {
            return;
        }
        m_devices.swap(fresh);
    }
    Notify();
}

void CEnumeratorThread::Notify() {
    const std::lock_guard<std::recursive_mutex> lock(m_listenerLock);
    if (m_silenced) {
        return;
    }
    const std::vector<IUSBEnumeratorListener*> listeners = m_listeners;
    for (std::size_t i = 0; i < listeners.size(); ++i) {
        // One that was removed by an earlier listener of this round is not told.
        if (m_silenced ||
            std::find(m_listeners.begin(), m_listeners.end(), listeners[i]) == m_listeners.end()) {
            continue;
        }
        try {
            listeners[i]->OnUSBDeviceChange();
        } catch (...) {
            // A failing listener does not keep the others from hearing of the change.
        }
    }
}

void CEnumeratorThread::Run() {
    std::vector<pollfd> fds;
    while (!m_stop.load()) {
        fds.clear();
        fds.push_back({m_wake, POLLIN, 0});
        if (m_monitor) {
            m_monitor->AddPollDescriptors(fds);
        }
        const int ready = ::poll(fds.data(), fds.size(), -1);
        if (ready < 0 && errno != EINTR) {
            break;
        }
        if (m_stop.load()) {
            break;
        }
        if (ready <= 0) {
            continue;
        }
        // Marked running before the pending notifications are taken: a request from now on
        // either is taken here or sets the again-flag, so a burst costs at most one more pass.
        {
            const std::lock_guard<std::mutex> lock(m_flagLock);
            m_running = true;
        }
        std::uint64_t count = 0;
        (void)!::read(m_wake, &count, sizeof(count));
        if (m_monitor) {
            m_monitor->Drain();
        }
        RunPasses();
    }
    const std::lock_guard<std::mutex> lock(m_endLock);
    m_ended = true;
    m_endCondition.notify_all();
}

bool CEnumeratorThread::WaitEnded(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_endLock);
    return m_endCondition.wait_for(lock, timeout, [this] { return m_ended; });
}

void CEnumeratorThread::Silence() {
    const std::lock_guard<std::recursive_mutex> lock(m_listenerLock);
    m_silenced = true;
    m_listeners.clear();
}

void CEnumeratorThread::GetDevices(CEnumeratorExImplDataList& list) {
    list.clear();
    const std::lock_guard<std::mutex> lock(m_listLock);
    list = m_devices;
}

void CEnumeratorThread::AddListener(IUSBEnumeratorListener* listener) {
    const std::lock_guard<std::recursive_mutex> lock(m_listenerLock);
    if (!m_silenced) {
        m_listeners.push_back(listener);
    }
}

bool CEnumeratorThread::RemoveListener(IUSBEnumeratorListener* listener) {
    const std::lock_guard<std::recursive_mutex> lock(m_listenerLock);
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found == m_listeners.end()) {
        return false;
    }
    m_listeners.erase(found);
    return true;
}

} // namespace VRAX::USB
