#pragma once
#include <QWidget>

#include "app/settings/CSetting.h"

class CSettingPortableTivornPropertySheet;

// A page of the settings sheet: shows part of the settings, tells the sheet when it changed,
// and stores its values into the working copy on OK or 適用.
class CSettingPortableTivornPropertySheetBasePage : public QWidget {
    Q_OBJECT
public:
    explicit CSettingPortableTivornPropertySheetBasePage(
        CSettingPortableTivornPropertySheet& sheet);

    // The page's values differ from the stored settings.
    virtual bool IsModified() const = 0;
    // Validates and copies the values into setting; false (the problem shown) refuses the apply.
    virtual bool Store(VRAX::PortableTivorn::CSetting& setting) = 0;

protected:
    CSettingPortableTivornPropertySheet& Sheet() const { return m_sheet; }
    const VRAX::PortableTivorn::CSetting& Stored() const;
    // Re-applies the enable rules and re-evaluates 適用.
    void Changed();
    virtual void UpdateControls() {}

private:
    CSettingPortableTivornPropertySheet& m_sheet;
};
