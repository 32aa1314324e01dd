#pragma once
#include <QDialog>

#include "app/settings/CPasswordSetting.h"

class QLineEdit;
class QPushButton;

// Asks the settings password before the settings open. A wrong password is reported and asked
// again, as often as the user likes; "コメント..." shows the reminder comment.
class CSettingAuthDialog : public QDialog {
    Q_OBJECT
public:
    CSettingAuthDialog(const VRAX::PortableTivorn::CPasswordSetting& setting,
                       QWidget* parent = nullptr);

    QLineEdit* PasswordEdit() const { return m_password; }
    QPushButton* CommentButton() const { return m_comment; }

    void accept() override;

private:
    const VRAX::PortableTivorn::CPasswordSetting& m_setting;
    QLineEdit* m_password;
    QPushButton* m_comment;
};
