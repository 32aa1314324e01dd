#pragma once
#include "app/usb/IUSBEnumeratorListener.h"

namespace VRAX::USB {

// A listener for front ends that wait on descriptors (a terminal prompt): each change makes
// the descriptor readable until Clear is called.
class CDeviceChangeEvent final : public IUSBEnumeratorListener {
public:
    CDeviceChangeEvent();
    ~CDeviceChangeEvent() override;
    CDeviceChangeEvent(const CDeviceChangeEvent&) = delete;
    CDeviceChangeEvent& operator=(const CDeviceChangeEvent&) = delete;

    void OnUSBDeviceChange() override;
    // -1 when no descriptor could be made (then the event never fires).
    int GetDescriptor() const { return m_fd; }
    // True when a change had been signalled since the last Clear.
    bool Clear();

private:
    int m_fd;
};

} // namespace VRAX::USB
