/*
 * Builds the settings password prompt and checks the typed password against the stored setting
 * when OK is pressed. accept is overridden so that a wrong password keeps the dialog open with an
 * error and the text selected for retyping. Only a match reaches QDialog::accept and closes the
 * dialog as Accepted. The setting is held by reference, so it must outlive the dialog.
 */
#include "app/ui/settings/CSettingAuthDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/CMessageBox.h"
#include "app/ui/settings/CSettingTexts.h"
#include "app/utility/StringTable.h"

using VRAX::PortableTivorn::IDS_APP_TITLE;
using VRAX::PortableTivorn::IDS_CANCEL;
using VRAX::PortableTivorn::IDS_COMMENT;
using VRAX::PortableTivorn::IDS_SETTINGS_PASSWORD_EMPTY;
using VRAX::PortableTivorn::IDS_WRONG_PASSWORD;

CSettingAuthDialog::CSettingAuthDialog(const VRAX::PortableTivorn::CPasswordSetting& setting,
                                       QWidget* parent)
    : QDialog(parent), m_setting(setting) {
    setWindowTitle(UI::Text(IDS_APP_TITLE));
    auto* heading = new QLabel(UI::Text(IDS_SETTINGS_PASSWORD_EMPTY), this);
    auto* label = new QLabel(tr("パスワード"), this);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMinimumWidth(220);
    label->setBuddy(m_password);
    m_comment = new QPushButton(UI::Text(IDS_COMMENT), this);
    // Not an auto-default, so OK stays the default button even while this one has focus.
    m_comment->setAutoDefault(false);
    // With no stored comment the button stays disabled. The lambda reads the comment at click time
    // through the held reference.
    m_comment->setEnabled(!setting.GetComment().empty());
    connect(m_comment, &QPushButton::clicked, this,
            [this] { UI::CMessageBox::Information(this, m_setting.GetComment()); });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(UI::Text(IDS_CANCEL), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(m_password, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_comment);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(field);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_password->setFocus();
}

void CSettingAuthDialog::accept() {
    // Straight into a wiped buffer: no plain copy of the password outlives the comparison.
    secure::STL::wstring candidate;
    // Each UCS-4 code point is narrowed to one wchar_t.
    for (const char32_t c : m_password->text().toUcs4()) {
        candidate.push_back(static_cast<wchar_t>(c));
    }
    if (m_setting.ComparePassword(candidate)) {
        QDialog::accept();
        return;
    }
    // On failure the dialog stays open; selecting the text lets the next attempt overwrite it.
    UI::CMessageBox::Error(this, VRAX::PortableTivorn::LoadString(IDS_WRONG_PASSWORD));
    m_password->selectAll();
    m_password->setFocus();
}
