#pragma once
#include <vector>

#include <QComboBox>

#include "app/keys/CDeviceKey.h"

namespace UI {

// The drop-down list of identity certificates: each item shows where the certificate was found
// ("このPC" with the computer icon, or the USB memory's name with the drive icon), " - " and the
// certificate's name.
class CSystemIconComboBoxEx : public QComboBox {
    Q_OBJECT
public:
    explicit CSystemIconComboBoxEx(QWidget* parent = nullptr);

    void SetKeys(const std::vector<const VRAX::CDeviceKey*>& keys);
    // The item's text for one certificate.
    static QString ItemText(const VRAX::CDeviceKey& key);
};

} // namespace UI
