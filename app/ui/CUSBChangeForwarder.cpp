/*
 * Registers itself with the USB enumerator for its lifetime and turns each device-change
 * notification, which arrives on the enumerator's thread, into a queued call on the UI thread that
 * tells the running extraction's dialogs, if any.
 */
#include "app/ui/CUSBChangeForwarder.h"

#include <QMetaObject>

#include "app/ui/dialogs/CDesktopExtractDialogs.h"

namespace UI {

CUSBChangeForwarder::CUSBChangeForwarder(VRAX::IUSBEnumerator* enumerator, CDialogsSource dialogs)
    : m_enumerator(enumerator), m_dialogs(std::move(dialogs)) {
    // When AddListener refuses, the enumerator is forgotten so the destructor does not remove a
    // listener that was never added.
    if (m_enumerator != nullptr && !m_enumerator->AddListener(this)) {
        m_enumerator = nullptr;
    }
}

CUSBChangeForwarder::~CUSBChangeForwarder() {
    if (m_enumerator != nullptr) {
        m_enumerator->RemoveListener(this);
    }
}

void CUSBChangeForwarder::OnUSBDeviceChange() {
    // The context object m_receiver drops the call if the forwarder is gone by then.
    QMetaObject::invokeMethod(
        &m_receiver,
        [this] {
            // The source is asked when the queued call runs, not when the notification came.
            if (CDesktopExtractDialogs* dialogs = m_dialogs()) {
                dialogs->OnDeviceChanged();
            }
        },
        Qt::QueuedConnection);
}

} // namespace UI
