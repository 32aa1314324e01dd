/*
 * Fills the certificate drop-down from device keys. SetKeys empties the list, then adds one item
 * per key in the given order, using the drive icon for USB keys and the computer icon for every
 * other key. Each item's text comes from ItemText, which joins a location label (from
 * LocationLabel) with the key's property name.
 */
#include "app/ui/controls/CSystemIconComboBoxEx.h"

#include <QFileIconProvider>

#include "app/ui/CHostText.h"
#include "app/utility/StringTable.h"

namespace UI {

namespace {

// Other source types get an empty label, and ItemText then shows the name on its own.
QString LocationLabel(const VRAX::CDeviceKey& key) {
    switch (key.GetSourceType()) {
    case VRAX::CDeviceKey::DEVICEKEY_SOURCE_THIS_PC:
        return QString::fromStdWString(
            VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_THIS_PC));
    case VRAX::CDeviceKey::DEVICEKEY_SOURCE_USB:
        // The memory's label as the USB code found it (its volume label, else its mount
        // point's last name); the mount point only when there is none.
        return CHostText::Display(key.GetLocationLabel().empty() ? key.GetMountPoint()
                                                                 : key.GetLocationLabel());
    default:
        return {};
    }
}

} // namespace

CSystemIconComboBoxEx::CSystemIconComboBoxEx(QWidget* parent) : QComboBox(parent) {
    // The box is sized to fit at least 24 characters plus the icon, not the longest item, so a
    // long name does not widen the window.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
}

QString CSystemIconComboBoxEx::ItemText(const VRAX::CDeviceKey& key) {
    const QString label = LocationLabel(key);
    const QString name = QString::fromStdWString(key.GetProperty().name);
    // Example: label "L" and name "N" give "L - N". With an empty label the text is just "N", with
    // no dash.
    return label.isEmpty() ? name : label + QStringLiteral(" - ") + name;
}

void CSystemIconComboBoxEx::SetKeys(const std::vector<const VRAX::CDeviceKey*>& keys) {
    clear();
    QFileIconProvider icons;
    for (const VRAX::CDeviceKey* key : keys) {
        const QIcon icon = key->GetSourceType() == VRAX::CDeviceKey::DEVICEKEY_SOURCE_USB
                               ? icons.icon(QFileIconProvider::Drive)
                               : icons.icon(QFileIconProvider::Computer);
        addItem(icon, ItemText(*key));
    }
    // After clear() nothing is selected. The first item is picked only when there is one, so an
    // empty list stays unselected.
    if (count() > 0) {
        setCurrentIndex(0);
    }
}

} // namespace UI
