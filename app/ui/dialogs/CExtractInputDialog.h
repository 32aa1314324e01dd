#pragma once
#include <QDialog>

#include "app/ui/dialogs/IFieldHolder.h"

class QDialogButtonBox;
class QPushButton;
class QVBoxLayout;

namespace UI {

// Base of the extraction's input dialogs: the application title and icon, a content area and
// the OK and キャンセル buttons. OK runs Confirm, which closes the dialog only when the driver's
// check accepted the input; closing the window means Cancel.
class CExtractInputDialog : public QDialog, public IFieldHolder {
    Q_OBJECT
public:
    explicit CExtractInputDialog(QWidget* parent);

    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

protected:
    QVBoxLayout* Content() const { return m_content; }
    // The check behind OK: true closes the dialog with Accepted.
    virtual bool Confirm() = 0;

private:
    void OnOk();

    QVBoxLayout* m_content;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_confirming = false;
};

} // namespace UI
