/*
 * Base dialog for the extraction's inputs. Subclasses fill Content() and implement Confirm, and OK
 * closes the dialog with Accepted only when Confirm returns true.
 */
#include "app/ui/dialogs/CExtractInputDialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/CMessageBox.h"
#include "app/utility/StringTable.h"

namespace UI {

CExtractInputDialog::CExtractInputDialog(QWidget* parent)
    : QDialog(parent), m_content(new QVBoxLayout), m_ok(new QPushButton(QStringLiteral("OK"))),
      m_cancel(new QPushButton(QString::fromStdWString(
          VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_CANCEL)))) {
    setWindowTitle(CMessageBox::Title());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_content);
    layout->addSpacing(6);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // OK is the default button, so Enter in any field presses it; Cancel never becomes the
    // default, even when it has the focus.
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &CExtractInputDialog::OnOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CExtractInputDialog::OnOk() {
    // A check may open windows of its own (hashing, PIN); one check at a time.
    if (m_confirming) {
        return;
    }
    m_confirming = true;
    // The flag is cleared before accept(), so a refused check leaves OK usable again.
    const bool accepted = Confirm();
    m_confirming = false;
    if (accepted) {
        accept();
    }
}

} // namespace UI
