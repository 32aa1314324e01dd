/*
 * Turns device-change callbacks into readiness of a nonblocking eventfd: each callback adds one to
 * its counter, and Clear reads the counter back to zero.
 */
#include "app/usb/CDeviceChangeEvent.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace VRAX::USB {

CDeviceChangeEvent::CDeviceChangeEvent() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

CDeviceChangeEvent::~CDeviceChangeEvent() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void CDeviceChangeEvent::OnUSBDeviceChange() {
    if (m_fd >= 0) {
        const std::uint64_t one = 1;
        (void)!::write(m_fd, &one, sizeof(one));
    }
}

bool CDeviceChangeEvent::Clear() {
    std::uint64_t count = 0;
    // The read takes the whole counter at once; at zero a nonblocking read fails, which gives
    // false.
    return m_fd >= 0 && ::read(m_fd, &count, sizeof(count)) == sizeof(count) && count > 0;
}

} // namespace VRAX::USB
