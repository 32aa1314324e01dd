/*
 * Builds the shared password and key-file block and keeps the comment text and a guard for USB
 * arrivals. The owning dialog or page reads Input, resolves check targets with Field and passes
 * its certificate attempt to OnDeviceChanged.
 */
#include "app/ui/dialogs/CPasswordFields.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/CMessageBox.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"
#include "app/ui/dialogs/CExtractInputDialogs.h"
#include "app/utility/StringTable.h"

namespace UI {

using namespace VRAX::PortableTivorn;

CPasswordFields::CPasswordFields(QWidget* parent)
    : QWidget(parent), m_password(CreatePasswordEdit(this)), m_keyFile(CreateKeyFileField(this)),
      m_comment(new QPushButton(QString::fromStdWString(LoadString(IDS_COMMENT)), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QString prompt = QString::fromStdWString(LoadString(IDS_NO_SECRET));
    layout->addWidget(new QLabel(prompt, this));
    // The prompt stands for both fields; screen readers hear which is which.
    m_password->setAccessibleName(tr("パスワード"));
    m_password->setAccessibleDescription(prompt);
    m_keyFile->SetPrompt(tr("キーファイル"));
    m_keyFile->Edit()->setAccessibleDescription(prompt);
    layout->addWidget(m_password);
    layout->addWidget(m_keyFile);
    auto* row = new QHBoxLayout;
    row->addWidget(m_comment);
    row->addStretch(1);
    layout->addLayout(row);
    // Not auto-default, so focusing it never makes it the dialog's default button, and Enter keeps
    // going to the dialog's own default.
    m_comment->setAutoDefault(false);
    // Stays off until SetComment gives a non-empty text, and an empty comment turns it off again.
    m_comment->setEnabled(false);
    connect(m_comment, &QPushButton::clicked, this,
            [this] { CMessageBox::Information(window(), m_commentText); });
    // Focus given to the whole block lands in the password field.
    setFocusProxy(m_password);
}

void CPasswordFields::SetComment(const std::wstring& comment) {
    m_commentText = comment;
    m_comment->setEnabled(!m_commentText.empty());
}

CExtractPasswordInput CPasswordFields::Input() const {
    return PasswordInput(m_password, m_keyFile);
}

QWidget* CPasswordFields::Field(EXTRACT_FIELD field) const {
    switch (field) {
    case EXTRACT_FIELD_PASSWORD:
        return m_password;
    case EXTRACT_FIELD_KEY_FILE:
        return m_keyFile;
    default:
        return nullptr;
    }
}

bool CPasswordFields::OnDeviceChanged(const std::function<bool()>& tryCertificates) {
    // A missing callback or a nested change returns false without trying. The flag is cleared
    // right after the attempt, so the next arrival is tried again.
    if (m_inDeviceChange || !tryCertificates) {
        return false;
    }
    m_inDeviceChange = true;
    const bool unlocked = tryCertificates();
    m_inDeviceChange = false;
    return unlocked;
}

} // namespace UI
