#pragma once
#include <QDialog>
#include <QTimer>

#include "app/shell/ExtractFrontEndTypes.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace VRAX::PortableTivorn {
class CWorkerSession;
}

namespace UI {

// Feeds a started worker session from the UI thread: each event the worker posts arrives as a
// queued call (the worker waits until it has been handled), a timer ticks between events. The
// UI thread never waits for the worker.
class CWorkerSessionFeeder : public QObject {
    Q_OBJECT
public:
    CWorkerSessionFeeder(VRAX::PortableTivorn::CWorkerSession& session, QObject* parent);
    ~CWorkerSessionFeeder() override;
    // Starts feeding; Ended is emitted once the session has ended.
    void Begin();

signals:
    void Ended();

private:
    void Pump();

    VRAX::PortableTivorn::CWorkerSession& m_session;
    QTimer m_timer;
    bool m_ended = false;
};

// The extraction's progress window: a busy bar until the extraction starts, then the whole
// container's bar and the current file's bar with their labels. Cancel asks the engine to stop
// and is disabled after use; the window closes only when the worker has ended.
class CExtractProgressDlg final : public QDialog {
    Q_OBJECT
public:
    CExtractProgressDlg(QWidget* parent, VRAX::PortableTivorn::CWorkerSession& session);

    void OnStarted(const std::wstring& archivePath);
    void OnProgress(const VRAX::PortableTivorn::CExtractProgressState& state);
    // Runs until the worker has ended.
    int exec() override;

    QProgressBar* OverallBar() const { return m_overall; }
    QProgressBar* ItemBar() const { return m_item; }
    QLabel* ArchiveLabel() const { return m_archive; }
    QLabel* ItemLabel() const { return m_itemName; }
    QPushButton* CancelButton() const { return m_cancel; }

public slots:
    void reject() override;

private:
    VRAX::PortableTivorn::CWorkerSession& m_session;
    CWorkerSessionFeeder* m_feeder;
    QLabel* m_archive;
    QProgressBar* m_overall;
    QLabel* m_itemName;
    QProgressBar* m_item;
    QPushButton* m_cancel;
    bool m_ended = false;
};

} // namespace UI
