#pragma once
#include <array>

#include "app/settings/COutputSetting.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheetBasePage.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

// Page "復号化": where extracted files go, and the folder and overwrite rules.
class CSettingPortableTivornPropertySheetExtractPage
    : public CSettingPortableTivornPropertySheetBasePage {
    Q_OBJECT
public:
    explicit CSettingPortableTivornPropertySheetExtractPage(
        CSettingPortableTivornPropertySheet& sheet);

    bool IsModified() const override;
    bool Store(VRAX::PortableTivorn::CSetting& setting) override;

    // The radios in their order on the page and the location types they stand for.
    static int PositionOfType(VRAX::COutputSetting::OUTPUT_LOCATION locationType);
    static VRAX::COutputSetting::OUTPUT_LOCATION TypeOfPosition(int position);

    QRadioButton* Radio(int position) const { return m_radios[static_cast<std::size_t>(position)]; }
    QLineEdit* Path() const { return m_path; }
    QToolButton* Browse() const { return m_browse; }
    // 0 auto-create folder, 1 no double folder, 2 ask overwrite, 3 skip when same or newer.
    QCheckBox* Option(int index) const { return m_options[static_cast<std::size_t>(index)]; }

protected:
    void UpdateControls() override;

private:
    int Position() const;

    std::array<QRadioButton*, 4> m_radios{};
    QLineEdit* m_path;
    QToolButton* m_browse;
    std::array<QCheckBox*, 4> m_options{};
};
