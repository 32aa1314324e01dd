/*
 * Gives each page access to its sheet: the stored settings through it, and Changed, which first
 * re-runs the page's enable rules and then has the sheet re-evaluate 適用.
 */
#include "app/ui/settings/CSettingPortableTivornPropertySheetBasePage.h"

#include "app/ui/settings/CSettingPortableTivornPropertySheet.h"

CSettingPortableTivornPropertySheetBasePage::CSettingPortableTivornPropertySheetBasePage(
    CSettingPortableTivornPropertySheet& sheet)
    : QWidget(nullptr), m_sheet(sheet) {}

const VRAX::PortableTivorn::CSetting& CSettingPortableTivornPropertySheetBasePage::Stored() const {
    return m_sheet.Stored();
}

void CSettingPortableTivornPropertySheetBasePage::Changed() {
    UpdateControls();
    m_sheet.OnPageChanged();
}
