#pragma once
#include <functional>
#include <string>

#include <QWidget>

#include "app/shell/ExtractFrontEndTypes.h"

class QLineEdit;
class QPushButton;

namespace UI {

class CDropEditBrowseCtrl;

// The password and key-file fields with their prompt and the "コメント..." button, as the
// password dialog and the wizard's password page both show them, and the certificates-only
// unlock that a USB memory's arrival starts while they are shown.
class CPasswordFields final : public QWidget {
    Q_OBJECT
public:
    explicit CPasswordFields(QWidget* parent);

    // The container's information text behind "コメント..." (the button is off without one).
    void SetComment(const std::wstring& comment);
    // What was typed: the password (kept encrypted) and the key file's path.
    VRAX::PortableTivorn::CExtractPasswordInput Input() const;
    // The field a check points at; null for the fields these are not.
    QWidget* Field(VRAX::PortableTivorn::EXTRACT_FIELD field) const;
    // Runs tryCertificates for a USB change; a change arriving while one is handled (a PIN
    // question is open) is dropped. True when it unlocked.
    bool OnDeviceChanged(const std::function<bool()>& tryCertificates);

    QLineEdit* PasswordEdit() const { return m_password; }
    CDropEditBrowseCtrl* KeyFileField() const { return m_keyFile; }
    QPushButton* CommentButton() const { return m_comment; }

private:
    QLineEdit* m_password;
    CDropEditBrowseCtrl* m_keyFile;
    QPushButton* m_comment;
    std::wstring m_commentText;
    bool m_inDeviceChange = false;
};

} // namespace UI
