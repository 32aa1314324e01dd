/*
 * Runs a key-file hash session behind a progress window. Run spins a local event loop until the
 * feeder reports that the worker has ended, and shows the window only if the hash is still running
 * after HIDDEN_MS. While the loop runs, an application-wide filter drops input to other windows,
 * so the program behaves as under a modal window even while nothing is visible. OnProgress moves
 * the bar, both Cancel and Escape go through the session's Cancel, and the result is Accepted only
 * for SESSION_RESULT_DONE.
 */
#include "app/ui/dialogs/CGenerateFileHashDialog.h"

#include <QApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app/shell/CFileHashWorkerSession.h"
#include "app/ui/CMessageBox.h"
#include "app/ui/dialogs/CExtractProgressDlg.h"
#include "app/utility/StringTable.h"

namespace UI {

using VRAX::PortableTivorn::CFileHashWorkerSession;
using VRAX::PortableTivorn::CWorkerSession;

namespace {

// Drops user input meant for any window but the hashing window and the message boxes.
class CInputBlocker : public QObject {
public:
    explicit CInputBlocker(QWidget* allowed) : m_allowed(allowed) {}

protected:
    // Only the listed input kinds are judged. For them, returning true swallows the event when the
    // target's window is neither the allowed window nor a message box, so those boxes stay usable.
    // Close is in the list so other windows cannot be shut meanwhile, and objects that are not
    // widgets always pass.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::Drop:
        case QEvent::Close: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget == nullptr) {
                return false;
            }
            QWidget* window = widget->window();
            return window != m_allowed && qobject_cast<QMessageBox*>(window) == nullptr;
        }
        default:
            return false;
        }
    }

private:
    QWidget* m_allowed;
};

} // namespace

CGenerateFileHashDialog::CGenerateFileHashDialog(QWidget* owner, CFileHashWorkerSession& session)
    : QDialog(owner), m_session(session), m_feeder(new CWorkerSessionFeeder(session, this)),
      m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QString::fromStdWString(VRAX::PortableTivorn::LoadString(
                                   VRAX::PortableTivorn::IDS_CANCEL)),
                               this)) {
    setWindowTitle(CMessageBox::Title());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    // Plain text, so a path containing markup characters is shown literally.
    auto* label = new QLabel(CHostText::Display(session.GetPath()), this);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(380);
    layout->addWidget(label);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    layout->addWidget(m_bar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // The button is disabled only when the session accepts the request, so a refused cancel
        // can be tried again.
        if (m_session.Cancel()) {
            m_cancel->setEnabled(false);
        }
    });
}

void CGenerateFileHashDialog::OnProgress() {
    m_bar->setValue(static_cast<int>(m_session.GetPercent()));
}

int CGenerateFileHashDialog::Run() {
    // A session that has already ended needs no window or loop, and its result is mapped at once.
    if (m_session.IsEnded()) {
        return m_session.Result() == CWorkerSession::SESSION_RESULT_DONE ? Accepted : Rejected;
    }
    m_clock.start();
    QEventLoop loop;
    connect(m_feeder, &CWorkerSessionFeeder::Ended, &loop, &QEventLoop::quit);
    // Shown only when the hash is still running after the hidden time.
    QTimer reveal;
    reveal.setSingleShot(true);
    connect(&reveal, &QTimer::timeout, this, [this] {
        if (!m_session.IsEnded()) {
            show();
        }
    });
    reveal.start(HIDDEN_MS);
    // While hidden, the other windows take no input, as under a modal window.
    CInputBlocker blocker(this);
    qApp->installEventFilter(&blocker);
    m_feeder->Begin();
    loop.exec();
    // The filter comes off before the window hides, and m_ended keeps later reject calls from
    // cancelling a finished session.
    qApp->removeEventFilter(&blocker);
    m_ended = true;
    hide();
    return m_session.Result() == CWorkerSession::SESSION_RESULT_DONE ? Accepted : Rejected;
}

void CGenerateFileHashDialog::reject() {
    // Escape and the close button arrive here. The dialog never closes itself; it only forwards to
    // Cancel while the worker runs and Cancel is still enabled.
    if (!m_ended && m_cancel->isEnabled()) {
        m_cancel->click();
    }
}

} // namespace UI
