/*
 * Puts the settings password dialog in front of the settings sheet when the stored setting is on,
 * then runs the sheet modally and reports whether it saved.
 */
#include "app/ui/settings/CSettingsLauncher.h"

#include "app/ui/settings/CSettingAuthDialog.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheet.h"

namespace UI {

bool CSettingsLauncher::Open(QWidget* parent, VRAX::PortableTivorn::ICore& core) {
    const VRAX::PortableTivorn::CPasswordSetting& password = core.GetSetting().password;
    if (password.GetUsePassword() == VRAX::SETTING_ON) {
        CSettingAuthDialog prompt(password, parent);
        // Any close other than Accepted ends here and the sheet is never shown.
        if (prompt.exec() != QDialog::Accepted) {
            return false;
        }
    }
    CSettingPortableTivornPropertySheet sheet(core, parent);
    sheet.exec();
    return sheet.WasSaved();
}

} // namespace UI
