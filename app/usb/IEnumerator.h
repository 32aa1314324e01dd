#pragma once
#include "app/usb/CEnumeratorExImplData.h"

namespace VRAX::USB {

// Where the USB devices come from: the system, or a fake list in tests.
class IEnumerator {
public:
    virtual ~IEnumerator() = default;

    // Replaces devices with every attached USB device that has at least one mounted volume,
    // in a stable order. False when the device list cannot be read at all.
    virtual bool Enumerate(CEnumeratorExImplDataList& devices) = 0;
};

} // namespace VRAX::USB
