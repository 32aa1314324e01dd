#pragma once
#include <poll.h>

#include <string>
#include <vector>

struct udev;
struct udev_monitor;

namespace VRAX::USB {

// The system's device-change notifications: a udev monitor on the block and usb subsystems
// (events from the udev daemon, or straight from the kernel when no daemon runs), and the
// mount table, which signals POLLPRI when a volume is mounted or unmounted (desktop
// automounters mount a memory some time after it appeared). Either may be missing (no netlink
// socket in a container, a fake mount table in tests); the other still works.
class CDeviceChangeMonitor {
public:
    CDeviceChangeMonitor() = default;
    ~CDeviceChangeMonitor();
    CDeviceChangeMonitor(const CDeviceChangeMonitor&) = delete;
    CDeviceChangeMonitor& operator=(const CDeviceChangeMonitor&) = delete;

    // useUdev false leaves the udev monitor out (tests that feed their own devices).
    void Open(const std::string& mountInfoPath, bool useUdev);
    void Close();

    // The descriptors to wait on.
    void AddPollDescriptors(std::vector<pollfd>& fds) const;
    // Takes every pending notification, so that a burst causes one rescan.
    void Drain();

    // "udev" or "kernel"; empty without a monitor.
    const char* GetUdevSource() const { return m_source; }

private:
    udev* m_udev = nullptr;
    udev_monitor* m_monitor = nullptr;
    const char* m_source = "";
    int m_mountInfo = -1;
};

} // namespace VRAX::USB
