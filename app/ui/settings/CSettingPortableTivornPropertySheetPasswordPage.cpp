/*
 * The general page: a switch that asks for a password when the settings open, the password with
 * its confirmation and a comment, and the colour of the top-menu buttons. The constructor shows
 * the stored values, with the stored password in both edits, then connects the controls so that
 * later edits call Changed. The colour is held in m_colorValue and changes only through SetColor,
 * called on the picker's OK. Store validates only when the password is switched on, and refuses
 * before writing anything into the setting.
 */
#include "app/ui/settings/CSettingPortableTivornPropertySheetPasswordPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/ui/settings/CColorButton.h"
#include "app/ui/settings/CSelectColorDialog.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheet.h"
#include "app/ui/settings/CSettingTexts.h"
#include "app/utility/StringTable.h"

using namespace VRAX::PortableTivorn;

namespace {

// Copies the edit's text code point by code point, each UCS-4 value narrowed to one wchar_t. The
// reserve uses the UTF-16 length, which is never below the number of code points.
secure::STL::wstring Secret(const QLineEdit& edit) {
    const QString text = edit.text();
    secure::STL::wstring secret;
    secret.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t c : text.toUcs4()) {
        secret.push_back(static_cast<wchar_t>(c));
    }
    return secret;
}

} // namespace

CSettingPortableTivornPropertySheetPasswordPage::CSettingPortableTivornPropertySheetPasswordPage(
    CSettingPortableTivornPropertySheet& sheet)
    : CSettingPortableTivornPropertySheetBasePage(sheet) {
    const CSetting& stored = Stored();

    m_use = new QCheckBox(tr("設定を開くときにパスワードを求める"), this);
    m_password = new QLineEdit(this);
    m_confirmation = new QLineEdit(this);
    m_comment = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_confirmation->setEchoMode(QLineEdit::Password);
    m_password->setObjectName(QStringLiteral("password1013"));

    auto* passwordBox = new QGroupBox(tr("パスワード"), this);
    auto* grid = new QGridLayout(passwordBox);
    grid->addWidget(m_use, 0, 0, 1, 2);
    // Adds a label tied to its edit, and the edit itself, on row r.
    const auto row = [&](int r, const QString& text, QLineEdit* edit) {
        auto* label = new QLabel(text, passwordBox);
        label->setBuddy(edit);
        grid->addWidget(label, r, 0);
        grid->addWidget(edit, r, 1);
    };
    row(1, tr("パスワード"), m_password);
    row(2, tr("パスワード確認"), m_confirmation);
    row(3, tr("コメント"), m_comment);
    grid->setColumnMinimumWidth(1, 220);

    m_color = new UI::CColorButton(this);
    auto* menuBox = new QGroupBox(tr("トップメニュー"), this);
    auto* menu = new QHBoxLayout(menuBox);
    auto* colorLabel = new QLabel(tr("ボタンの色"), menuBox);
    colorLabel->setBuddy(m_color);
    menu->addWidget(colorLabel);
    menu->addWidget(m_color);
    menu->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(passwordBox);
    layout->addWidget(menuBox);
    layout->addStretch();

    // Start: the stored values, the stored password in both edits.
    m_use->setChecked(stored.password.GetUsePassword() == VRAX::SETTING_ON);
    m_comment->setText(QString::fromStdWString(stored.password.GetComment()));
    {
        secure::STL::wstring password;
        stored.password.GetPassword(password);
        const QString text =
            QString::fromWCharArray(password.data(), static_cast<qsizetype>(password.size()));
        m_password->setText(text);
        m_confirmation->setText(text);
    }
    m_colorValue = stored.color.mainButton;
    m_color->SetColor(m_colorValue);
    // Applies the enable rules before any signal is connected, so filling the page raises no
    // Changed.
    UpdateControls();

    connect(m_use, &QCheckBox::toggled, this, [this] { Changed(); });
    for (QLineEdit* edit : {m_password, m_confirmation, m_comment}) {
        connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
    }
    connect(m_color, &QAbstractButton::clicked, this, [this] { PickColor(); });
}

// The edits stay filled when disabled; Store then clears the password and comment.
void CSettingPortableTivornPropertySheetPasswordPage::UpdateControls() {
    const bool use = m_use->isChecked();
    m_password->setEnabled(use);
    m_confirmation->setEnabled(use);
    m_comment->setEnabled(use);
}

bool CSettingPortableTivornPropertySheetPasswordPage::IsModified() const {
    const CSetting& stored = Stored();
    // Differing password and confirmation edits always count as modified. The password is compared
    // through the setting's ComparePassword, not as text.
    const bool same =
        VRAX::SettingSwitchOf(m_use->isChecked()) == stored.password.GetUsePassword() &&
        m_comment->text().toStdWString() == stored.password.GetComment() &&
        m_password->text() == m_confirmation->text() &&
        stored.password.ComparePassword(Secret(*m_password)) &&
        m_colorValue == stored.color.mainButton;
    return !same;
}

bool CSettingPortableTivornPropertySheetPasswordPage::Store(CSetting& setting) {
    const bool use = m_use->isChecked();
    if (use) {
        const QString caption = UI::Text(IDS_SETTINGS_CAPTION);
        // Empty is checked before mismatch, so an empty password with a filled confirmation
        // reports empty.
        if (m_password->text().isEmpty()) {
            // Switches to this page first, so the balloon appears over a visible edit.
            Sheet().ShowPageOf(m_password);
            UI::ShowBalloon(m_password, UI::Text(IDS_SETTINGS_PASSWORD_EMPTY),
                            UI::Text(IDS_SETTINGS_PASSWORD_EMPTY_2), caption);
            return false;
        }
        if (m_password->text() != m_confirmation->text()) {
            Sheet().ShowPageOf(m_password);
            UI::ShowBalloon(m_password, UI::Text(IDS_SETTINGS_PASSWORD_MISMATCH),
                            UI::Text(IDS_SETTINGS_PASSWORD_MISMATCH_2), caption);
            return false;
        }
    }
    setting.password.SetUsePassword(VRAX::SettingSwitchOf(use));
    if (use) {
        setting.password.SetPassword(Secret(*m_password));
        setting.password.SetComment(m_comment->text().toStdWString());
    } else {
        // When switched off, the password and comment are cleared whatever the edits hold.
        setting.password.SetPassword(secure::STL::wstring());
        setting.password.SetComment(std::wstring());
    }
    // The colour is stored in both cases.
    setting.color.mainButton = m_colorValue;
    return true;
}

void CSettingPortableTivornPropertySheetPasswordPage::SetColor(std::uint32_t color) {
    m_colorValue = color;
    m_color->SetColor(color);
    // Calls Changed so that 適用 follows the new colour.
    Changed();
}

void CSettingPortableTivornPropertySheetPasswordPage::PickColor() {
    CSelectColorDialog picker(m_colorValue, this);
    // Cancel leaves the colour as it was.
    if (picker.exec() == QDialog::Accepted) {
        SetColor(picker.GetColor());
    }
}
