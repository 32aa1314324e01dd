#pragma once
#include <cstdint>

#include "app/ui/settings/CSettingPortableTivornPropertySheetBasePage.h"

class QCheckBox;
class QLineEdit;
namespace UI {
class CColorButton;
}

// Page "全般": the settings password with its confirmation and comment, and the colour of the
// top menu's buttons.
class CSettingPortableTivornPropertySheetPasswordPage
    : public CSettingPortableTivornPropertySheetBasePage {
    Q_OBJECT
public:
    explicit CSettingPortableTivornPropertySheetPasswordPage(
        CSettingPortableTivornPropertySheet& sheet);

    bool IsModified() const override;
    bool Store(VRAX::PortableTivorn::CSetting& setting) override;

    QCheckBox* UsePassword() const { return m_use; }
    QLineEdit* Password() const { return m_password; }
    QLineEdit* Confirmation() const { return m_confirmation; }
    QLineEdit* Comment() const { return m_comment; }
    std::uint32_t Color() const { return m_colorValue; }
    // Takes a colour as the picker's OK does.
    void SetColor(std::uint32_t color);

protected:
    void UpdateControls() override;

private:
    void PickColor();

    QCheckBox* m_use;
    QLineEdit* m_password;
    QLineEdit* m_confirmation;
    QLineEdit* m_comment;
    UI::CColorButton* m_color;
    std::uint32_t m_colorValue;
};
