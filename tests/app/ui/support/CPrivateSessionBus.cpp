/*
 * Runs a private dbus-daemon for the lifetime of the object. The constructor writes a bus
 * configuration into the temporary folder, starts the daemon in the foreground with that file, and
 * takes the first line it prints as the bus address; the destructor stops the daemon. Any failure
 * along the way returns early and leaves the address empty.
 */
#include "tests/app/ui/support/CPrivateSessionBus.h"

#include <QFile>
#include <QStandardPaths>

namespace tivorn::test {

CPrivateSessionBus::CPrivateSessionBus() {
    // An unusable temporary folder or no dbus-daemon on the PATH leaves the address empty and
    // starts nothing.
    if (!m_dir.isValid() ||
        QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        return;
    }
    const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        return;
    }
    // The bus listens on a socket inside the temporary folder, and its default policy lets any
    // client send anywhere, own any name and eavesdrop.
    file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
               "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig><type>session</type><listen>unix:dir=" +
               m_dir.path().toUtf8() +
               "</listen><policy context=\"default\"><allow send_destination=\"*\"/>"
               "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
    file.close();
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
    // With --print-address the first output line is the address; if it doesn't come within 10 s,
    // the address stays empty.
    if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(10000)) {
        m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
}

CPrivateSessionBus::~CPrivateSessionBus() {
    // Asks the daemon to quit first and kills it only if it is still running after 5 s.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
}

} // namespace tivorn::test
