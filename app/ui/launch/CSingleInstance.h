#pragma once
#include <QObject>
#include <QString>

#include "app/core/ICore.h"

class QLocalServer;
class QWidget;

namespace UI {

// One desktop program per session and program folder. Start takes the core's launch lock; the
// copy that holds it listens on a local socket in the session's runtime folder, and a second
// copy of the session asks it to come to the front and ends quietly. The request carries the
// second copy's activation token (XDG_ACTIVATION_TOKEN, given by the desktop that started it),
// without which a Wayland compositor does not let the first copy take the focus. A copy whose
// folder is held by a copy elsewhere (another PC, another session) reports that and ends.
class CSingleInstance : public QObject {
    Q_OBJECT
public:
    enum START_RESULT {
        INSTANCE_RUN,              // this copy holds the lock: go on to the main window
        INSTANCE_ACTIVATED,        // the running copy of this session was brought to the front
        INSTANCE_LOCKED_ELSEWHERE, // a copy elsewhere runs out of this folder
    };

    // serverPath: the activation socket; empty: the session's (runtime folder, user).
    explicit CSingleInstance(VRAX::PortableTivorn::ICore& core, QString serverPath = {},
                             QObject* parent = nullptr);
    ~CSingleInstance() override;

    START_RESULT Start();
    // Stops listening and releases the launch lock.
    void Stop();

    // The request line: "activate" and the token, when there is one.
    static QByteArray RequestLine(const QString& token);
    // The token of a request line; false when the line is no request. A token that is not
    // printable ASCII or longer than a compositor's is dropped (the line still activates).
    static bool ParseRequestLine(const QByteArray& line, QString& token);
    // Has the next activation of a window use token: Qt's Wayland shell takes it from
    // XDG_ACTIVATION_TOKEN when a window asks for the focus. Nothing to do on X11.
    static void UseActivationToken(const QString& token);

    // "ほかのPCで起動中です。起動できません" with the error icon and the application title.
    static void ReportLockedElsewhere(QWidget* parent = nullptr);

signals:
    // A second copy asked this one to come to the front; token may be empty.
    void activationRequested(const QString& token);

private:
    bool Listen();
    bool ActivateRunningCopy();

    VRAX::PortableTivorn::ICore& m_core;
    QString m_serverPath;
    QLocalServer* m_server = nullptr;
    bool m_locked = false;
};

} // namespace UI
