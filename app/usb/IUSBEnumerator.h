#pragma once
#include "app/usb/CEnumeratorExImplData.h"
#include "app/usb/IUSBEnumeratorListener.h"

namespace VRAX {

// The USB watcher: keeps the list of attached USB memories current on its own thread and tells
// listeners when it changes.
class IUSBEnumerator {
public:
    virtual ~IUSBEnumerator() = default;

    // Starts the watcher's thread if none runs, after a first pass on the calling thread, so the
    // list is complete when Start returns. False when the thread cannot be started.
    virtual bool Start() = 0;
    // Starts the watcher as Start does when GetDevices or AddListener is first called, for a
    // program that may well never look for a memory; nothing runs until then. Stop ends this.
    virtual void StartOnFirstUse() = 0;
    // Ends the thread (waiting a bounded time for a running pass). No listener is told anything
    // once Stop has returned.
    virtual void Stop() = 0;
    // Clears list, then copies the current device list. False when the watcher does not run.
    virtual bool GetDevices(USB::CEnumeratorExImplDataList& list) = 0;
    // False when the watcher does not run. A listener registered twice is told twice.
    virtual bool AddListener(IUSBEnumeratorListener* listener) = 0;
    // Removes the first registration of listener; once it returns, listener is not called
    // again (a notification running on the watcher's thread is waited for).
    virtual bool RemoveListener(IUSBEnumeratorListener* listener) = 0;
};

} // namespace VRAX
