#include "app/usb/CDeviceChangeMonitor.h"

#include <fcntl.h>
#include <libudev.h>
#include <unistd.h>

namespace VRAX::USB {

namespace {

// Pending events are taken in one go; a bound keeps a flood from starving the rescan.
constexpr int MAX_DRAINED = 4096;

} // namespace

CDeviceChangeMonitor::~CDeviceChangeMonitor() {
    Close();
}

void CDeviceChangeMonitor::Open(const std::string& mountInfoPath, bool useUdev) {
    Close();
    m_mountInfo = ::open(mountInfoPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (!useUdev) {
        return;
    }
    m_udev = udev_new();
    if (m_udev == nullptr) {
        return;
    }
    // Events of the "udev" source come only from a running udev daemon, which announces itself
    // with its control socket; without it the kernel's own events are the only ones.
    m_source = ::access("/run/udev/control", F_OK) == 0 ? "udev" : "kernel";
    m_monitor = udev_monitor_new_from_netlink(m_udev, m_source);
    if (m_monitor == nullptr ||
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "block", nullptr) < 0 ||
        udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", nullptr) < 0 ||
        udev_monitor_enable_receiving(m_monitor) < 0) {
        if (m_monitor != nullptr) {
            udev_monitor_unref(m_monitor);
            m_monitor = nullptr;
        }
        m_source = "";
        return;
    }
    const int fd = udev_monitor_get_fd(m_monitor);
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    }
}

void CDeviceChangeMonitor::Close() {
    if (m_monitor != nullptr) {
        udev_monitor_unref(m_monitor);
        m_monitor = nullptr;
    }
    if (m_udev != nullptr) {
        udev_unref(m_udev);
        m_udev = nullptr;
    }
    m_source = "";
    if (m_mountInfo >= 0) {
        ::close(m_mountInfo);
        m_mountInfo = -1;
    }
}

void CDeviceChangeMonitor::AddPollDescriptors(std::vector<pollfd>& fds) const {
    if (m_monitor != nullptr) {
        fds.push_back({udev_monitor_get_fd(m_monitor), POLLIN, 0});
    }
    if (m_mountInfo >= 0) {
        // A change of the table shows as POLLPRI (with POLLERR); asking for POLLIN would wake
        // at once every time.
        fds.push_back({m_mountInfo, POLLPRI, 0});
    }
}

void CDeviceChangeMonitor::Drain() {
    if (m_monitor == nullptr) {
        return;
    }
    for (int i = 0; i < MAX_DRAINED; ++i) {
        udev_device* device = udev_monitor_receive_device(m_monitor);
        if (device == nullptr) {
            break;
        }
        udev_device_unref(device);
    }
}

} // namespace VRAX::USB
