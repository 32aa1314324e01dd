#pragma once
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace tivorn::test {

// A D-Bus session bus of the test's own (dbus-daemon with a minimal configuration), so that
// services a test puts on it meet neither the desktop's nor another test's. Ends with the
// object.
class CPrivateSessionBus {
public:
    CPrivateSessionBus();
    ~CPrivateSessionBus();
    CPrivateSessionBus(const CPrivateSessionBus&) = delete;
    CPrivateSessionBus& operator=(const CPrivateSessionBus&) = delete;

    // Empty when dbus-daemon is missing or did not start.
    const QString& Address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

} // namespace tivorn::test
