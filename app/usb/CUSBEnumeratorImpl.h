#pragma once
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "app/usb/CEnumeratorThread.h"
#include "app/usb/IEnumerator.h"
#include "app/usb/IUSBEnumerator.h"

namespace VRAX {

// The USB watcher over one device source. The thread rescans on the system's device-change
// notifications (udev events, mount table changes) and on RequestRescan.
class CUSBEnumeratorImpl final : public IUSBEnumerator {
public:
    // How long Stop waits for the thread.
    static constexpr std::chrono::milliseconds DEFAULT_STOP_BOUND{10000};

    struct COptions {
        std::string mountInfoPath = "/proc/self/mountinfo"; // watched for POLLPRI
        bool watchUdev = true;
        std::chrono::milliseconds stopBound = DEFAULT_STOP_BOUND;
    };

    CUSBEnumeratorImpl(std::shared_ptr<USB::IEnumerator> source, COptions options);
    ~CUSBEnumeratorImpl() override;
    CUSBEnumeratorImpl(const CUSBEnumeratorImpl&) = delete;
    CUSBEnumeratorImpl& operator=(const CUSBEnumeratorImpl&) = delete;

    bool Start() override;
    void StartOnFirstUse() override;
    // When the thread does not end within the bound (a pass stuck on a dead device), it is
    // left to finish on its own: it holds its own state and tells nobody anything any more.
    void Stop() override;
    bool GetDevices(USB::CEnumeratorExImplDataList& list) override;
    bool AddListener(IUSBEnumeratorListener* listener) override;
    bool RemoveListener(IUSBEnumeratorListener* listener) override;

    // What a device-change notification does; callable from any thread.
    void RequestRescan();
    // Passes since the last Start (its own first pass included); 0 when not running.
    std::uint64_t GetPassCount() const;
    // "udev", "kernel" or "" (no udev monitor) while running.
    std::string GetUdevSource() const;

private:
    std::shared_ptr<USB::CEnumeratorThread> Current() const;
    // The running watcher, started now when it waits for its first use; null when none runs.
    std::shared_ptr<USB::CEnumeratorThread> CurrentOrStarted();

    std::shared_ptr<USB::IEnumerator> m_source;
    COptions m_options;
    // Start and Stop run on one thread; the lock only guards the pointer for the others.
    mutable std::mutex m_lock;
    std::shared_ptr<USB::CEnumeratorThread> m_state;
    std::thread m_thread;
    std::string m_udevSource;
    std::atomic<bool> m_startOnUse{false};
    std::mutex m_startLock; // a start on first use may come from any thread
};

} // namespace VRAX
