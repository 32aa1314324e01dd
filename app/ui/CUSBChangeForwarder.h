#pragma once
#include <functional>

#include <QObject>

#include "app/usb/IUSBEnumerator.h"

namespace UI {

class CDesktopExtractDialogs;

// Hands the USB watcher's news to the open password dialog or wizard page: the watcher calls in
// on its own thread, and the dialogs are told on the UI thread through a queued call (never a
// blocking one: removing a listener waits for a running notification). Registered for its
// lifetime.
class CUSBChangeForwarder : public VRAX::IUSBEnumeratorListener {
public:
    // dialogs: the dialogs of the extraction running now, or null when none runs.
    using CDialogsSource = std::function<CDesktopExtractDialogs*()>;
    CUSBChangeForwarder(VRAX::IUSBEnumerator* enumerator, CDialogsSource dialogs);
    ~CUSBChangeForwarder() override;
    CUSBChangeForwarder(const CUSBChangeForwarder&) = delete;
    CUSBChangeForwarder& operator=(const CUSBChangeForwarder&) = delete;

    void OnUSBDeviceChange() override;

private:
    VRAX::IUSBEnumerator* m_enumerator;
    CDialogsSource m_dialogs;
    // Lives on the UI thread; queued calls to it are dropped once it is gone.
    QObject m_receiver;
};

} // namespace UI
