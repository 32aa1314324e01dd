/*
 * Drives the extraction's progress window from a worker session. CWorkerSessionFeeder turns the
 * worker's posted notifications into queued calls that drain the session's events on the UI
 * thread, ticks the session by timer and emits Ended once. The dialog starts the feeder in exec,
 * shows OnStarted and OnProgress on its bars, and closes itself with Accepted when Ended arrives.
 */
#include "app/ui/dialogs/CExtractProgressDlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/CWorkerSession.h"
#include "app/ui/CMessageBox.h"
#include "app/utility/StringTable.h"

namespace UI {

using VRAX::PortableTivorn::CWorkerSession;

CWorkerSessionFeeder::CWorkerSessionFeeder(CWorkerSession& session, QObject* parent)
    : QObject(parent), m_session(session) {
    // The guarded pointer makes a notification still in flight after the feeder is destroyed do
    // nothing, instead of calling into it.
    const QPointer<CWorkerSessionFeeder> self(this);
    // On the worker's thread: wake the UI thread, which takes the event.
    m_session.SetPostedNotify([self] {
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self) {
                    self->Pump();
                }
            },
            Qt::QueuedConnection);
    });
    // The session's tick count is used as the timer's interval in milliseconds.
    m_timer.setInterval(static_cast<int>(session.GetTick().count()));
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_session.OnTick();
        // m_ended, shared with Pump, makes Ended fire once, whichever path sees the end first.
        if (m_session.IsEnded() && !m_ended) {
            m_ended = true;
            emit Ended();
        }
    });
}

CWorkerSessionFeeder::~CWorkerSessionFeeder() {
    // Cleared so the worker cannot call a notification that refers to this feeder after it is
    // gone.
    m_session.SetPostedNotify({});
}

void CWorkerSessionFeeder::Begin() {
    m_timer.start();
    // Events posted before the notification was in place.
    QMetaObject::invokeMethod(this, &CWorkerSessionFeeder::Pump, Qt::QueuedConnection);
}

void CWorkerSessionFeeder::Pump() {
    // Handles queued events in order until none is left or the session has ended; events after the
    // end stay untaken.
    while (!m_session.IsEnded()) {
        const auto event = m_session.TakeEvent();
        if (!event) {
            break;
        }
        m_session.OnEvent(*event);
    }
    if (m_session.IsEnded() && !m_ended) {
        m_ended = true;
        m_timer.stop();
        emit Ended();
    }
}

CExtractProgressDlg::CExtractProgressDlg(QWidget* parent, CWorkerSession& session)
    : QDialog(parent), m_session(session), m_feeder(new CWorkerSessionFeeder(session, this)),
      m_archive(new QLabel(this)), m_overall(new QProgressBar(this)), m_itemName(new QLabel(this)),
      m_item(new QProgressBar(this)),
      m_cancel(new QPushButton(QString::fromStdWString(VRAX::PortableTivorn::LoadString(
                                   VRAX::PortableTivorn::IDS_CANCEL)),
                               this)) {
    setWindowTitle(CMessageBox::Title());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    for (QLabel* label : {m_archive, m_itemName}) {
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(380);
        label->setWordWrap(false);
    }
    layout->addWidget(m_archive);
    layout->addWidget(m_overall);
    layout->addWidget(m_itemName);
    layout->addWidget(m_item);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    // Busy until the extraction has started.
    m_overall->setRange(0, 0);
    m_item->setRange(0, 100);
    m_item->setValue(0);
    m_overall->setTextVisible(false);
    m_item->setTextVisible(false);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // The button stays enabled when the session does not take the cancel request, so it can be
        // pressed again.
        if (m_session.Cancel()) {
            m_cancel->setEnabled(false);
        }
    });
    connect(m_feeder, &CWorkerSessionFeeder::Ended, this, [this] {
        m_ended = true;
        done(QDialog::Accepted);
    });
}

int CExtractProgressDlg::exec() {
    // A session that has already ended returns Accepted without showing the window.
    if (m_session.IsEnded()) {
        return QDialog::Accepted;
    }
    // Started before the modal loop; the queued Pump runs once exec's event loop is running.
    m_feeder->Begin();
    return QDialog::exec();
}

void CExtractProgressDlg::reject() {
    // Escape or the window's close button: Cancel; the worker's end closes the window.
    if (m_ended) {
        QDialog::reject();
        return;
    }
    // Once Cancel has been used, further Escape presses do nothing until the worker ends.
    if (m_cancel->isEnabled()) {
        m_cancel->click();
    }
}

void CExtractProgressDlg::OnStarted(const std::wstring& archivePath) {
    m_archive->setText(CHostText::Display(archivePath));
    m_overall->setRange(0, 100);
    m_overall->setValue(0);
}

void CExtractProgressDlg::OnProgress(const VRAX::PortableTivorn::CExtractProgressState& state) {
    // Progress that arrives before OnStarted turns the busy bar into a 0 to 100 bar; percentages
    // are cut to whole numbers.
    if (m_overall->maximum() == 0) {
        m_overall->setRange(0, 100);
    }
    m_overall->setValue(static_cast<int>(state.overallPercent));
    m_item->setValue(static_cast<int>(state.itemPercent));
    m_itemName->setText(CHostText::Display(state.itemName));
}

} // namespace UI
