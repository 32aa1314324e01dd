#pragma once
#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace VRAX::PortableTivorn {
class CFileHashWorkerSession;
}

namespace UI {

class CWorkerSessionFeeder;

// The key-file hashing window. It stays hidden while the hash takes less than about two
// seconds; the other windows take no input meanwhile, as under a modal window. Its bar goes
// from 0 to 100 with the share of the file hashed. Cancel asks the library to stop and is
// disabled after use; the window ends with the worker.
class CGenerateFileHashDialog final : public QDialog {
    Q_OBJECT
public:
    CGenerateFileHashDialog(QWidget* owner, VRAX::PortableTivorn::CFileHashWorkerSession& session);

    // Runs until the worker has ended; Accepted with the hash.
    int Run();
    // How long the window stays hidden.
    static constexpr int HIDDEN_MS = 2000;
    // The session has read a new status: the bar follows it.
    void OnProgress();

    QPushButton* CancelButton() const { return m_cancel; }
    QProgressBar* Bar() const { return m_bar; }

public slots:
    void reject() override;

private:
    VRAX::PortableTivorn::CFileHashWorkerSession& m_session;
    CWorkerSessionFeeder* m_feeder;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    QElapsedTimer m_clock;
    bool m_ended = false;
};

} // namespace UI
