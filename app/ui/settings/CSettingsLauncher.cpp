#include "app/ui/settings/CSettingsLauncher.h"

namespace UI {

// Placeholder until the settings sheet lands: nothing is edited, nothing saved.
bool CSettingsLauncher::Open(QWidget*, VRAX::PortableTivorn::ICore&) {
    return false;
}

} // namespace UI
