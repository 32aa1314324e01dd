/*
 * Shows where extracted files go, as four radios plus a folder path and browse button, and four
 * option checkboxes in two pairs. TYPES and Options fix one order shared by the widgets and the
 * setting fields, so a position or index means the same field in the constructor, IsModified and
 * Store. The constructor loads the stored values and calls UpdateControls before connecting any
 * signal, so filling the page raises no Changed. Every later edit goes through Changed, which
 * re-runs the enable rules and re-evaluates 適用.
 */
#include "app/ui/settings/CSettingPortableTivornPropertySheetExtractPage.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/CHostText.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"
#include "app/ui/controls/CFileChooser.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheet.h"
#include "app/ui/settings/CSettingTexts.h"
#include "app/utility/StringTable.h"

using namespace VRAX::PortableTivorn;

namespace {

using Location = VRAX::COutputSetting::OUTPUT_LOCATION;

// Radio position -> location type: specified folder, beside the container, ask, beside the
// program.
constexpr std::array<Location, 4> TYPES = {
    VRAX::COutputSetting::OUTPUT_LOCATION_FOLDER, VRAX::COutputSetting::OUTPUT_LOCATION_SOURCE,
    VRAX::COutputSetting::OUTPUT_LOCATION_ASK, VRAX::COutputSetting::OUTPUT_LOCATION_APPLICATION};

// Same order as m_options, so values[i] pairs with checkbox i in the constructor and IsModified.
std::array<VRAX::SETTING_SWITCH, 4> Options(const VRAX::CExtractOptionSetting& o) {
    return {o.autoCreateFolder, o.notCreateDoubleFolder, o.askOverwrite, o.notAskOverwriteNewDate};
}

} // namespace

int CSettingPortableTivornPropertySheetExtractPage::PositionOfType(Location locationType) {
    // Starts at 1 because a type found nowhere and the first type both map to position 0, the
    // specified-folder radio.
    for (std::size_t p = 1; p < TYPES.size(); ++p) {
        if (TYPES[p] == locationType) {
            return static_cast<int>(p);
        }
    }
    return 0;
}

Location CSettingPortableTivornPropertySheetExtractPage::TypeOfPosition(int position) {
    // at throws std::out_of_range for a position outside 0 to 3.
    return TYPES.at(static_cast<std::size_t>(position));
}

CSettingPortableTivornPropertySheetExtractPage::CSettingPortableTivornPropertySheetExtractPage(
    CSettingPortableTivornPropertySheet& sheet)
    : CSettingPortableTivornPropertySheetBasePage(sheet) {
    const CSetting& stored = Stored();

    auto* outputBox = new QGroupBox(tr("出力先"), this);
    auto* group = new QButtonGroup(this);
    const QString labels[4] = {UI::Text(IDS_LOCATION_SPECIFIED), UI::Text(IDS_LOCATION_SOURCE),
                               UI::Text(IDS_LOCATION_ASK), UI::Text(IDS_LOCATION_APPLICATION)};
    for (int p = 0; p < 4; ++p) {
        m_radios[static_cast<std::size_t>(p)] = new QRadioButton(labels[p], outputBox);
        // Button ids equal positions.
        group->addButton(m_radios[static_cast<std::size_t>(p)], p);
    }
    m_path = new QLineEdit(outputBox);
    m_path->setMinimumWidth(260);
    m_browse = new QToolButton(outputBox);
    m_browse->setText(QStringLiteral("..."));
    // The path belongs to the radio above it; screen readers hear that name.
    m_path->setAccessibleName(labels[0]);
    m_browse->setAccessibleName(UI::CDropEditBrowseCtrl::tr("フォルダーの参照"));
    auto* hint = new QLabel(UI::Text(IDS_OUTPUT_EMPTY_NOTE), outputBox);
    auto* output = new QGridLayout(outputBox);
    // Radio 0 sits on row 0, the path and browse button on row 1, the hint on row 2 and the other
    // radios on rows 3 to 5; column 0 is a narrow indent.
    output->addWidget(m_radios[0], 0, 0, 1, 3);
    output->setColumnMinimumWidth(0, 16);
    output->addWidget(m_path, 1, 1);
    output->addWidget(m_browse, 1, 2);
    output->addWidget(hint, 2, 1, 1, 2);
    for (int p = 1; p < 4; ++p) {
        output->addWidget(m_radios[static_cast<std::size_t>(p)], 2 + p, 0, 1, 3);
    }

    auto* optionBox = new QGroupBox(tr("復号化時の処理"), this);
    auto* options = new QGridLayout(optionBox);
    const QString optionLabels[4] = {
        UI::Text(IDS_OPTION_MAKE_FOLDER), UI::Text(IDS_OPTION_NO_DOUBLE_FOLDER),
        UI::Text(IDS_OPTION_CONFIRM_OVERWRITE), UI::Text(IDS_OPTION_SKIP_NOT_OLDER)};
    options->setColumnMinimumWidth(0, 16);
    for (int i = 0; i < 4; ++i) {
        m_options[static_cast<std::size_t>(i)] = new QCheckBox(optionLabels[i], optionBox);
        // The second of each pair only means something with the first: indented under it.
        if (i % 2 == 0) {
            options->addWidget(m_options[static_cast<std::size_t>(i)], i, 0, 1, 2);
        } else {
            options->addWidget(m_options[static_cast<std::size_t>(i)], i, 1);
        }
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(outputBox);
    layout->addWidget(optionBox);
    layout->addStretch();

    // Start: the stored values.
    m_radios[static_cast<std::size_t>(PositionOfType(stored.extract.output.locationType))]
        ->setChecked(true);
    // The path is loaded even when another radio is checked, so it is still there if the user
    // switches back.
    m_path->setText(UI::CHostText::ToQString(stored.extract.output.path));
    const auto values = Options(stored.extract.option);
    for (std::size_t i = 0; i < 4; ++i) {
        m_options[i]->setChecked(values[i] == VRAX::SETTING_ON);
    }
    // Applies the enable rules once, before any signal is connected.
    UpdateControls();

    // Only the newly checked radio counts and the one being unchecked is ignored, so switching
    // radios calls Changed once.
    connect(group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) {
            Changed();
        }
    });
    connect(m_path, &QLineEdit::textChanged, this, [this] { Changed(); });
    for (QCheckBox* option : m_options) {
        connect(option, &QCheckBox::toggled, this, [this] { Changed(); });
    }
    connect(m_browse, &QToolButton::clicked, this, [this] {
        UI::CFileChooser::Request request;
        request.mode = UI::CFileChooser::CHOOSER_MODE_FOLDER;
        request.current = m_path->text();
        const QString folder = UI::CFileChooser::Choose(this, request);
        // An empty result, such as a cancelled chooser, leaves the path unchanged.
        if (!folder.isEmpty()) {
            m_path->setText(folder);
        }
    });
}

int CSettingPortableTivornPropertySheetExtractPage::Position() const {
    for (int p = 0; p < 4; ++p) {
        if (m_radios[static_cast<std::size_t>(p)]->isChecked()) {
            return p;
        }
    }
    // No checked radio reads as position 0.
    return 0;
}

void CSettingPortableTivornPropertySheetExtractPage::UpdateControls() {
    // The path and browse button are usable only with the specified-folder radio, and options 1
    // and 3 only while the first of their pair is checked. Disabled controls keep their values.
    const bool folder = Position() == 0;
    m_path->setEnabled(folder);
    m_browse->setEnabled(folder);
    m_options[1]->setEnabled(m_options[0]->isChecked());
    m_options[3]->setEnabled(m_options[2]->isChecked());
}

bool CSettingPortableTivornPropertySheetExtractPage::IsModified() const {
    const CSetting& stored = Stored();
    const auto values = Options(stored.extract.option);
    // The page is modified when the location, the path text or any of the four switches differs
    // from the stored value, whether or not the control is enabled.
    bool same = TypeOfPosition(Position()) == stored.extract.output.locationType &&
                UI::CHostText::FromQString(m_path->text()) == stored.extract.output.path;
    for (std::size_t i = 0; i < 4; ++i) {
        same = same && VRAX::SettingSwitchOf(m_options[i]->isChecked()) == values[i];
    }
    return !same;
}

bool CSettingPortableTivornPropertySheetExtractPage::Store(CSetting& setting) {
    // Never refuses. Values are copied as shown, including a disabled path or option.
    setting.extract.output.locationType = TypeOfPosition(Position());
    setting.extract.output.path = UI::CHostText::FromQString(m_path->text());
    VRAX::CExtractOptionSetting& o = setting.extract.option;
    o.autoCreateFolder = VRAX::SettingSwitchOf(m_options[0]->isChecked());
    o.notCreateDoubleFolder = VRAX::SettingSwitchOf(m_options[1]->isChecked());
    o.askOverwrite = VRAX::SettingSwitchOf(m_options[2]->isChecked());
    o.notAskOverwriteNewDate = VRAX::SettingSwitchOf(m_options[3]->isChecked());
    return true;
}
