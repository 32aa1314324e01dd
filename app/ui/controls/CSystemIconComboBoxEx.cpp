#include "app/ui/controls/CSystemIconComboBoxEx.h"

#include "app/ui/CHostText.h"

#include <QDir>
#include <QFileIconProvider>
#include <QStorageInfo>

#include "app/utility/StringTable.h"

namespace UI {

namespace {

QString LocationLabel(const VRAX::CDeviceKey& key) {
    switch (key.GetSourceType()) {
    case VRAX::CDeviceKey::DEVICEKEY_SOURCE_THIS_PC:
        return QString::fromStdWString(
            VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_THIS_PC));
    case VRAX::CDeviceKey::DEVICEKEY_SOURCE_USB: {
        // The memory's own name where it has one, else where it is mounted.
        const QString mountPoint = CHostText::Display(key.GetMountPoint());
        const QStorageInfo storage(mountPoint);
        if (storage.isValid() && !storage.name().isEmpty()) {
            return storage.name();
        }
        return QDir::toNativeSeparators(mountPoint);
    }
    default:
        return {};
    }
}

} // namespace

CSystemIconComboBoxEx::CSystemIconComboBoxEx(QWidget* parent) : QComboBox(parent) {
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(24);
}

QString CSystemIconComboBoxEx::ItemText(const VRAX::CDeviceKey& key) {
    const QString label = LocationLabel(key);
    const QString name = QString::fromStdWString(key.GetProperty().name);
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
    if (count() > 0) {
        setCurrentIndex(0);
    }
}

} // namespace UI
