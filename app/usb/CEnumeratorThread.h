#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "app/usb/CDeviceChangeMonitor.h"
#include "app/usb/IEnumerator.h"
#include "app/usb/IUSBEnumeratorListener.h"

namespace VRAX::USB {

// The watcher's thread and everything it shares with other threads: the current device list,
// the listeners, and the running- and again-flags that collapse bursts of notifications.
// Held by shared pointer from both sides, so a thread that outlives Stop's bound still finds
// its state (it then tells nobody anything).
class CEnumeratorThread {
public:
    CEnumeratorThread(std::shared_ptr<IEnumerator> source,
                      std::unique_ptr<CDeviceChangeMonitor> monitor);
    ~CEnumeratorThread();
    CEnumeratorThread(const CEnumeratorThread&) = delete;
    CEnumeratorThread& operator=(const CEnumeratorThread&) = delete;

    // Passes until no rescan was requested during the last one.
    void RunPasses();
    // The thread's body: waits for notifications and rescan requests, runs passes, ends when
    // asked to.
    void Run();

    // A notification: when a pass runs it loops once more, otherwise the thread wakes up.
    void RequestRescan();
    void RequestStop();
    // True when Run has returned within timeout.
    bool WaitEnded(std::chrono::milliseconds timeout);
    // From now on no listener is told anything; waits for a notification in progress.
    void Silence();

    void GetDevices(CEnumeratorExImplDataList& list);
    void AddListener(IUSBEnumeratorListener* listener);
    bool RemoveListener(IUSBEnumeratorListener* listener);

    // Passes finished so far, their lists published and listeners told (the first included).
    std::uint64_t GetPassCount() const { return m_passes.load(); }

private:
    void Publish(CEnumeratorExImplDataList& fresh);
    void Notify();
    void Wake();

    std::shared_ptr<IEnumerator> m_source;
    std::unique_ptr<CDeviceChangeMonitor> m_monitor;
    int m_wake = -1; // eventfd: rescan or stop

    std::mutex m_flagLock;
    bool m_running = false;
    bool m_again = false;
    std::atomic<bool> m_stop{false};

    std::mutex m_listLock;
    CEnumeratorExImplDataList m_devices;

    // Recursive: a listener may add or remove listeners from inside its notification.
    std::recursive_mutex m_listenerLock;
    std::vector<IUSBEnumeratorListener*> m_listeners;
    bool m_silenced = false;

    std::mutex m_endLock;
    std::condition_variable m_endCondition;
    bool m_ended = false;

    std::atomic<std::uint64_t> m_passes{0};
};

} // namespace VRAX::USB
