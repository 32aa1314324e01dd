#include <QCoreApplication>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "app/core/CCoreImpl.h"
#include "app/launch/CLaunchPaths.h"
#include "app/ui/launch/CSingleInstance.h"
#include "app/utility/StringTable.h"

namespace {

// One copy of the program as far as starting goes: the launch lock with the lock file named in
// TIVORN_TEST_LOCK_FILE and the session of XDG_RUNTIME_DIR. It prints "ready" when it runs,
// "activated" and the second copy's activation token whenever a second copy brings it to the
// front, and ends when its input closes.
int RunCopy(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    using namespace VRAX::PortableTivorn;
    CCorePaths paths;
    paths.lockFile = QString::fromLocal8Bit(qgetenv("TIVORN_TEST_LOCK_FILE")).toStdWString();
    paths.sessionLockFile = VRAX::Launch::CLaunchPaths::GetSessionLockPath(
        VRAX::Launch::CLaunchPaths::GetRuntimeFolder());
    ::utility::CObjectRelease<CCoreImpl*> core(CCoreImpl::Create(paths));
    UI::CSingleInstance instance(*core.Get());
    switch (instance.Start()) {
    case UI::CSingleInstance::INSTANCE_ACTIVATED:
        return 0;
    case UI::CSingleInstance::INSTANCE_LOCKED_ELSEWHERE:
        std::printf("%s\n",
                    QString::fromStdWString(LoadString(IDS_LOCKED_ELSEWHERE)).toUtf8().constData());
        return 1;
    case UI::CSingleInstance::INSTANCE_RUN:
        break;
    }
    QObject::connect(&instance, &UI::CSingleInstance::activationRequested,
                     [](const QString& token) {
                         std::printf("activated %s\n", token.toUtf8().constData());
                         std::fflush(stdout);
                     });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&] {
        instance.Stop();
        application.quit();
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return application.exec();
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void CopiesOfOneFolder();
    void RequestLines_data();
    void RequestLines();

private:
    // Starts a copy in session (a runtime folder) with the lock file of folder.
    QProcess* Start(const QString& session, const QString& folder, const QString& token = {}) {
        auto* copy = new QProcess(this);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TIVORN_TEST_COPY"), QStringLiteral("1"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path() + QLatin1Char('/') + session);
        env.insert(QStringLiteral("TIVORN_TEST_LOCK_FILE"), LockFile(folder));
        env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        if (!token.isEmpty()) {
            env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), token);
        }
        copy->setProcessEnvironment(env);
        QDir(m_dir.path()).mkpath(session);
        QDir(m_dir.path()).mkpath(folder);
        copy->start(QCoreApplication::applicationFilePath(), {});
        return copy;
    }
    QString LockFile(const QString& folder) const {
        return m_dir.path() + QLatin1Char('/') + folder + QStringLiteral("/.tivorn_lock");
    }
    static bool WaitForLine(QProcess* copy, const QByteArray& line) {
        QDeadlineTimer deadline(30000); // a safety net against a hung copy only
        while (!deadline.hasExpired()) {
            if (copy->canReadLine()) {
                if (copy->readLine().trimmed() == line) {
                    return true;
                }
                continue;
            }
            copy->waitForReadyRead(100);
        }
        return false;
    }
    static int Finish(QProcess* copy) {
        copy->waitForFinished(30000);
        return copy->exitStatus() == QProcess::NormalExit ? copy->exitCode() : -1;
    }

    QTemporaryDir m_dir;
};

void SingleInstanceTest::RequestLines_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("request");
    QTest::addColumn<QString>("token");
    const QByteArray longToken(2000, 'a');
    QTest::newRow("no token") << QByteArray("activate\n") << true << QString();
    QTest::newRow("token") << UI::CSingleInstance::RequestLine(QStringLiteral("t0:1/x")) << true
                           << QStringLiteral("t0:1/x");
    // A token a compositor would not have made: still a request, the token dropped.
    QTest::newRow("control byte") << QByteArray("activate a\x1b[2Jb\n") << true << QString();
    QTest::newRow("not ascii") << QByteArray("activate \xe3\x81\x82\n") << true << QString();
    QTest::newRow("too long") << QByteArray("activate " + longToken + "\n") << true << QString();
    QTest::newRow("unfinished") << QByteArray("activate") << false << QString();
    QTest::newRow("other word") << QByteArray("activated\n") << false << QString();
    QTest::newRow("empty") << QByteArray("\n") << false << QString();
}

void SingleInstanceTest::RequestLines() {
    QFETCH(QByteArray, line);
    QFETCH(bool, request);
    QFETCH(QString, token);
    QString parsed = QStringLiteral("left over");
    QCOMPARE(UI::CSingleInstance::ParseRequestLine(line, parsed), request);
    QCOMPARE(parsed, token);
}

void SingleInstanceTest::CopiesOfOneFolder() {
    QProcess* first = Start(QStringLiteral("session1"), QStringLiteral("usb"));
    QVERIFY(WaitForLine(first, "ready"));

    // The same session: the first copy comes to the front with the token the desktop gave the
    // second, which ends quietly.
    QProcess* second =
        Start(QStringLiteral("session1"), QStringLiteral("usb"), QStringLiteral("kwin-4711_x"));
    QCOMPARE(Finish(second), 0);
    QCOMPARE(second->readAllStandardOutput(), QByteArray());
    QVERIFY(WaitForLine(first, "activated kwin-4711_x"));

    // A copy of the same session from another folder brings the running one too.
    QCOMPARE(Finish(Start(QStringLiteral("session1"), QStringLiteral("other"))), 0);
    QVERIFY(WaitForLine(first, "activated"));

    // Another session (as on another PC) on the same folder: the message, and it ends.
    QProcess* elsewhere = Start(QStringLiteral("session2"), QStringLiteral("usb"));
    QCOMPARE(Finish(elsewhere), 1);
    QCOMPARE(QString::fromUtf8(elsewhere->readAllStandardOutput()).trimmed(),
             QStringLiteral("ほかのPCで起動中です。起動できません"));

    // Killed, the first copy leaves nothing that stops the next one.
    first->kill();
    first->waitForFinished();
    QProcess* next = Start(QStringLiteral("session2"), QStringLiteral("usb"));
    QVERIFY(WaitForLine(next, "ready"));
    next->closeWriteChannel();
    QCOMPARE(Finish(next), 0);
    QVERIFY(!std::filesystem::exists(LockFile(QStringLiteral("usb")).toStdString()));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("TIVORN_TEST_COPY")) {
        return RunCopy(argc, argv);
    }
    QCoreApplication application(argc, argv);
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SingleInstanceTest.moc"
