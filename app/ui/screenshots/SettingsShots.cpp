// The settings windows: the password prompt, both pages of the sheet and the colour picker.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/core/CCoreImpl.h"
#include "app/ui/screenshots/ScreenshotRegistry.h"
#include "app/ui/settings/CSelectColorDialog.h"
#include "app/ui/settings/CSettingAuthDialog.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheet.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheetExtractPage.h"

namespace {

void Render(const QString& folder) {
    using namespace VRAX::PortableTivorn;
    // The temporary folder holds the settings file and is removed when the renderer ends.
    QTemporaryDir dir;
    CCorePaths paths;
    paths.settingFile = (dir.path() + QStringLiteral("/vraxtv.dat")).toStdWString();
    ::utility::CObjectRelease<CCoreImpl*> core(CCoreImpl::Create(paths));
    // The sample settings are applied to the core so the prompt and the sheet show them.
    CSetting setting;
    setting.password.SetUsePassword(VRAX::SETTING_ON);
    setting.password.SetPassword(secure::STL::wstring(L"tivorn"));
    setting.password.SetComment(L"いつものパスワード");
    setting.extract.output.locationType = VRAX::COutputSetting::OUTPUT_LOCATION_FOLDER;
    setting.extract.output.path = L"/home/user/復号化";
    core->ApplySetting(setting);

    // The prompt is built from the password settings as the core now holds them.
    CSettingAuthDialog prompt(core->GetSetting().password);
    UI::Screenshots::Save(prompt, folder, QStringLiteral("settings-password"));

    // Declared after core, so the sheet is destroyed before the core.
    CSettingPortableTivornPropertySheet sheet(*core.Get());
    sheet.Tabs()->setCurrentIndex(0);
    UI::Screenshots::Save(sheet, folder, QStringLiteral("settings-general"));
    sheet.Tabs()->setCurrentIndex(1);
    sheet.ExtractPage()->Option(2)->setChecked(false); // shows a disabled option and 適用 on
    UI::Screenshots::Save(sheet, folder, QStringLiteral("settings-extract"));

    // The picker starts from the local setting's main-button colour, which is left at its default
    // here.
    CSelectColorDialog picker(setting.color.mainButton);
    UI::Screenshots::Save(picker, folder, QStringLiteral("settings-color"));
}

const bool registered = UI::Screenshots::Register("settings", Render);

} // namespace
