#include "app/ui/launch/CSingleInstance.h"

#include <algorithm>

#include "app/ui/CMessageBox.h"
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

#include "app/launch/CLaunchPaths.h"
#include "app/launch/CSocketPeer.h"
#include "app/utility/StringTable.h"

namespace UI {

namespace {

const QByteArray ACTIVATE = QByteArrayLiteral("activate");
// Tokens are short; a longer line is no request of ours.
constexpr qsizetype TOKEN_MAX = 1024;
constexpr qint64 REQUEST_LINE_MAX = TOKEN_MAX + 64;
// How long a second copy keeps knocking: the copy holding the session may still be starting.
constexpr int KNOCK_MS = 5000;

} // namespace

CSingleInstance::CSingleInstance(VRAX::PortableTivorn::ICore& core, QString serverPath,
                                 QObject* parent)
    : QObject(parent), m_core(core), m_serverPath(std::move(serverPath)) {
    if (m_serverPath.isEmpty()) {
        m_serverPath = QString::fromStdWString(VRAX::Launch::CLaunchPaths::GetActivationPath(
            VRAX::Launch::CLaunchPaths::GetRuntimeFolder()));
    }
}

CSingleInstance::~CSingleInstance() {
    Stop();
}

CSingleInstance::START_RESULT CSingleInstance::Start() {
    if (m_core.Lock()) {
        m_locked = true;
        Listen(); // without the socket the copy still runs; a second copy then finds nobody
        return INSTANCE_RUN;
    }
    if (m_core.LockedElsewhere()) {
        return INSTANCE_LOCKED_ELSEWHERE;
    }
    return ActivateRunningCopy() ? INSTANCE_ACTIVATED : INSTANCE_LOCKED_ELSEWHERE;
}

void CSingleInstance::Stop() {
    if (m_server != nullptr) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    if (m_locked) {
        m_core.Unlock();
        m_locked = false;
    }
}

bool CSingleInstance::Listen() {
    if (m_serverPath.isEmpty()) {
        return false; // no private runtime folder: nobody can be told to come to the front
    }
    // This copy holds the session lock, so a socket left at the path is a crashed copy's.
    QLocalServer::removeServer(m_serverPath);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            const auto read = [this, client] {
                if (!client->canReadLine()) {
                    if (client->bytesAvailable() > REQUEST_LINE_MAX) {
                        client->abort(); // no line of ours
                    }
                    return;
                }
                QString token;
                if (ParseRequestLine(client->readLine(REQUEST_LINE_MAX), token)) {
                    emit activationRequested(token);
                }
                client->disconnectFromServer();
            };
            connect(client, &QLocalSocket::readyRead, this, read);
            read(); // the line may be here already
        }
    });
    return m_server->listen(m_serverPath);
}

bool CSingleInstance::ActivateRunningCopy() {
    if (m_serverPath.isEmpty()) {
        return false;
    }
    const QDeadlineTimer deadline(KNOCK_MS);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_serverPath);
        if (socket.waitForConnected(500)) {
            // Only a copy of this user hears from us; anyone else's socket at the name is not.
            if (!VRAX::Launch::CSocketPeer::IsThisUser(
                    static_cast<int>(socket.socketDescriptor()))) {
                return false;
            }
            socket.write(RequestLine(qEnvironmentVariable("XDG_ACTIVATION_TOKEN")));
            const bool sent = socket.waitForBytesWritten(1000);
            socket.waitForDisconnected(1000);
            return sent;
        }
        QThread::msleep(100);
    }
    return false;
}

QByteArray CSingleInstance::RequestLine(const QString& token) {
    QByteArray line = ACTIVATE;
    if (!token.isEmpty()) {
        line += ' ' + token.toUtf8();
    }
    return line + '\n';
}

bool CSingleInstance::ParseRequestLine(const QByteArray& line, QString& token) {
    token.clear();
    if (!line.endsWith('\n')) {
        return false;
    }
    const QByteArray text = line.chopped(1);
    if (text == ACTIVATE) {
        return true;
    }
    if (!text.startsWith(ACTIVATE + ' ')) {
        return false;
    }
    const QByteArray given = text.mid(ACTIVATE.size() + 1);
    const bool printable =
        std::all_of(given.begin(), given.end(), [](char c) { return c > ' ' && c < 0x7f; });
    if (printable && given.size() <= TOKEN_MAX) {
        token = QString::fromLatin1(given);
    }
    return true;
}

void CSingleInstance::UseActivationToken(const QString& token) {
    if (!token.isEmpty() && QGuiApplication::platformName() == QStringLiteral("wayland")) {
        qputenv("XDG_ACTIVATION_TOKEN", token.toLatin1());
    }
}

void CSingleInstance::ReportLockedElsewhere(QWidget* parent) {
    CMessageBox::Error(
        parent, VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_LOCKED_ELSEWHERE));
}

} // namespace UI
