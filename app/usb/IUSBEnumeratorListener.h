#pragma once

namespace VRAX {

// Told when the list of USB devices has changed (a memory was mounted, unmounted, plugged in
// or pulled out). Called on the watcher's own thread, never while the list lock is held: a
// listener may call GetDevices or collect certificates at once, or hand the news to its own
// thread without waiting for it there (RemoveListener waits for a running notification).
class IUSBEnumeratorListener {
public:
    virtual ~IUSBEnumeratorListener() = default;
    virtual void OnUSBDeviceChange() = 0;
};

} // namespace VRAX
