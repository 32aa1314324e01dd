// The program's windows as a screen reader finds them over AT-SPI: a private session bus, the
// accessibility bus, an X server of its own, and the tree walked with pyatspi from outside.
#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "app/ui/controls/CDropEditBrowseCtrl.h"
#include "app/ui/controls/CFlatButton.h"
#include "app/ui/screenshots/ScreenshotRegistry.h"
#include "app/ui/settings/CColorButton.h"
#include "tests/app/ui/support/CPrivateSessionBus.h"

namespace {

const QString PYTHON = QStringLiteral("/usr/bin/python3");
// The walker's path is fixed at build time from TIVORN_SOURCE_DIR; the other two are system paths
// MissingPieces checks before the test uses them.
const QString WALKER = QStringLiteral(TIVORN_SOURCE_DIR "/tests/app/ui/support/atspi_tree.py");
const QString BUS_LAUNCHER = QStringLiteral("/usr/libexec/at-spi-bus-launcher");

// One object of the tree as the walker printed it.
struct CNode {
    QString role;
    QString name;
};

// Roles a user acts on, as AT-SPI names them.
bool IsInteractive(const QString& role) {
    // Built once on the first call and reused for every node checked.
    static const QStringList roles = {
        QStringLiteral("push button"),   QStringLiteral("toggle button"),
        QStringLiteral("check box"),     QStringLiteral("radio button"),
        QStringLiteral("combo box"),     QStringLiteral("text"),
        QStringLiteral("password text"), QStringLiteral("entry"),
        QStringLiteral("spin button"),   QStringLiteral("slider"),
        QStringLiteral("page tab")};
    return roles.contains(role);
}

// The showing objects of this process's tree, walked by pyatspi while this process answers.
QList<CNode> WalkThisProcess(QString& error) {
    QProcess walker;
    // The walker gets this process's id and reads this process's own tree.
    walker.start(PYTHON, {WALKER, QString::number(QCoreApplication::applicationPid())});
    // A local event loop rather than a blocking wait keeps this process handling events, so it can
    // answer the walker's AT-SPI queries while the walker runs.
    QEventLoop loop;
    QObject::connect(&walker, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit); // a safety net only
    loop.exec();
    QList<CNode> nodes;
    // A walker still running after the 60 s net, or one that failed, is killed, and its stderr
    // becomes the error; an empty list tells the caller the walk failed.
    if (walker.state() != QProcess::NotRunning || walker.exitCode() != 0) {
        walker.kill();
        walker.waitForFinished();
        error = QString::fromUtf8(walker.readAllStandardError());
        return nodes;
    }
    const QString output = QString::fromUtf8(walker.readAllStandardOutput());
    // Each line has four tab-separated fields; role and name are the second and third, and a node
    // is kept only when the fourth is "1", the showing flag.
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() == 4 && fields[3] == QStringLiteral("1")) {
            nodes.append({fields[1], fields[2]});
        }
    }
    return nodes;
}

bool Has(const QList<CNode>& nodes, const QStringList& roles, const QString& name) {
    return std::any_of(nodes.begin(), nodes.end(), [&](const CNode& node) {
        // True only when a node has one of the roles and exactly the given name.
        return roles.contains(node.role) && node.name == name;
    });
}

// In the child, on X with the accessibility bridge on: the main window, the password dialog
// and the colour picker walked over AT-SPI. One line per fault; the exit status says whether
// there was one.
int CheckTree(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList faults;
    QStringList walked;
    QTemporaryDir folder;
    const QStringList wanted = {QStringLiteral("main-window"), QStringLiteral("password_dialog"),
                                QStringLiteral("settings-color")};
    // The inspector must be installed before the entries are rendered, because rendering each
    // entry is what calls it with a window and its name; any window not in wanted is passed over.
    UI::Screenshots::SetInspector([&](QWidget& window, const QString& name) {
        if (!wanted.contains(name)) {
            return;
        }
        walked << name;
        // The walk waits until the window is exposed, up to 10 s, so the tree includes it.
        if (!QTest::qWaitForWindowExposed(&window, 10000)) {
            faults << name + QStringLiteral(": not shown");
            return;
        }
        QString error;
        const QList<CNode> nodes = WalkThisProcess(error);
        if (nodes.isEmpty()) {
            faults << name + QStringLiteral(": no tree over AT-SPI: ") + error;
            return;
        }
        for (const CNode& node : nodes) {
            // Any interactive node whose name is blank after trimming is a fault, whichever
            // control it came from.
            if (IsInteractive(node.role) && node.name.trimmed().isEmpty()) {
                faults << name + QStringLiteral(": a %1 without a name").arg(node.role);
            }
        }
        const auto expect = [&](const QStringList& roles, const QString& expected,
                                const QString& what) {
            // An empty expected name is a fault by itself, since otherwise Has could match an
            // unnamed node.
            if (expected.isEmpty() || !Has(nodes, roles, expected)) {
                faults << name + QStringLiteral(": %1 \"%2\" not seen as %3")
                                     .arg(what, expected, roles.join(QLatin1Char('/')));
            }
        };
        const QStringList button = {QStringLiteral("push button"), QStringLiteral("toggle button")};
        int colours = 0;
        int flat = 0;
        for (const UI::CFlatButton* control : window.findChildren<UI::CFlatButton*>()) {
            if (!control->isVisible()) {
                continue;
            }
            if (qobject_cast<const UI::CColorButton*>(control) != nullptr) {
                // A swatch by its colour.
                ++colours;
                expect(button, control->accessibleName(), QStringLiteral("colour button"));
                // The name must hold three numbers in order, so "255, 128, 0" passes and "orange"
                // fails.
                if (!QRegularExpression(QStringLiteral("\\d+.*\\d+.*\\d+"))
                         .match(control->accessibleName())
                         .hasMatch()) {
                    faults << name + QStringLiteral(": colour button named \"%1\"")
                                         .arg(control->accessibleName());
                }
            } else {
                // A flat button by its label.
                ++flat;
                // Removing '&' turns a label such as "&Open" into "Open", the name the walker
                // sees.
                expect(button, control->text().remove(QLatin1Char('&')),
                       QStringLiteral("flat button"));
            }
        }
        for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
            if (!edit->isVisible()) {
                continue;
            }
            // Any echo mode other than Normal is a password field; a line edit inside a
            // CDropEditBrowseCtrl is a file field; other line edits are not checked.
            const bool password = edit->echoMode() != QLineEdit::Normal;
            const bool keyFile =
                qobject_cast<const UI::CDropEditBrowseCtrl*>(edit->parentWidget()) != nullptr;
            if (password || keyFile) {
                expect({password ? QStringLiteral("password text") : QStringLiteral("text")},
                       edit->accessibleName(),
                       password ? QStringLiteral("password field") : QStringLiteral("file field"));
            }
        }
        // Only visible flat buttons that are not colour buttons are counted, and the main window
        // must have exactly three.
        if (name == QStringLiteral("main-window") && flat != 3) {
            faults << name + QStringLiteral(": %1 flat buttons, not 3").arg(flat);
        }
        if (name == QStringLiteral("settings-color") && colours == 0) {
            faults << name + QStringLiteral(": no colour buttons");
        }
        // Printed so the parent's log shows how much of each tree was seen.
        std::printf("%s: %d objects showing\n", qPrintable(name), int(nodes.size()));
    });
    // Rendering every entry into the temporary folder is what drives the inspector.
    for (const auto& entry : UI::Screenshots::Entries()) {
        entry.render(folder.path());
    }
    // A wanted window that never reached the inspector is a fault.
    for (const QString& name : wanted) {
        if (!walked.contains(name)) {
            faults << name + QStringLiteral(": no such window");
        }
    }
    for (const QString& fault : faults) {
        std::printf("%s\n", qPrintable(fault));
    }
    return faults.isEmpty() ? 0 : 1;
}

// Why this machine cannot walk the tree; empty when it can.
QString MissingPieces() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
        return QStringLiteral("dbus-daemon is not installed");
    }
    if (!QFileInfo::exists(BUS_LAUNCHER)) {
        return QStringLiteral("at-spi2-core is not installed");
    }
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
        return QStringLiteral("Xvfb (xvfb) is not installed");
    }
    if (QProcess::execute(PYTHON, {QStringLiteral("-c"), QStringLiteral("import pyatspi")}) != 0) {
        return QStringLiteral("python3-pyatspi is not installed");
    }
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/platforms/libqxcb.so"))) {
        return QStringLiteral("Qt's X11 platform is not installed");
    }
    return {};
}

// Asks the process to end, waits up to 5 s, then kills it and waits again.
void Stop(QProcess& process) {
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
}

} // namespace

class AccessibilityTreeTest : public QObject {
    Q_OBJECT
private slots:
    void EveryControlHasANameAndARole();
};

void AccessibilityTreeTest::EveryControlHasANameAndARole() {
    if (const QString missing = MissingPieces(); !missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
    tivorn::test::CPrivateSessionBus bus;
    QVERIFY2(!bus.Address().isEmpty(), "dbus-daemon did not start");
    QTemporaryDir runtime;
    // The child tools share the private session bus and their own runtime folder; without
    // AT_SPI_BUS_ADDRESS the accessibility bus is looked up on the session bus, and without
    // WAYLAND_DISPLAY the program uses X.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    env.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));

    // An X server of our own; it writes its display number when it is ready.
    QProcess x;
    x.setProcessEnvironment(env);
    // -displayfd 1 makes Xvfb write its display number to stdout once it is ready, so the wait
    // below ends on that line or on Xvfb exiting.
    x.start(QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
             QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
             QStringLiteral("tcp")});
    // The scope guards stop each process on any return, including a failed QVERIFY, and run in
    // reverse order of creation.
    const auto stopX = qScopeGuard([&] { Stop(x); });
    QVERIFY(x.waitForStarted(10000));
    QTRY_VERIFY2_WITH_TIMEOUT(x.canReadLine() || x.state() == QProcess::NotRunning,
                              "Xvfb gave no display", 20000);
    // With no line the display is just ":" and the size check fails.
    const QString display = QStringLiteral(":") + QString::fromUtf8(x.readLine().trimmed());
    QVERIFY2(display.size() > 1, "Xvfb gave no display");
    env.insert(QStringLiteral("DISPLAY"), display);

    // The accessibility bus, announced on the session bus as org.a11y.Bus.
    QProcess launcher;
    launcher.setProcessEnvironment(env);
    launcher.start(BUS_LAUNCHER, {QStringLiteral("--launch-immediately")});
    const auto stopLauncher = qScopeGuard([&] { Stop(launcher); });
    QVERIFY(launcher.waitForStarted(10000));
    // A named connection polls the session bus until org.a11y.Bus is registered, and is
    // disconnected by name when the test leaves.
    QDBusConnection session =
        QDBusConnection::connectToBus(bus.Address(), QStringLiteral("accessibility-test"));
    const auto disconnect = qScopeGuard(
        [] { QDBusConnection::disconnectFromBus(QStringLiteral("accessibility-test")); });
    QTRY_VERIFY_WITH_TIMEOUT(
        session.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value(), 20000);

    QProcess child;
    // The child is this same executable; TIVORN_ATSPI_CHILD sends its main into CheckTree, on X
    // with the accessibility bridge forced on.
    env.insert(QStringLiteral("TIVORN_ATSPI_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // Merged channels put the child's fault lines and Qt's warnings into one output, logged and
    // shown on failure.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    const auto stopChild = qScopeGuard([&] { Stop(child); });
    QVERIFY2(child.waitForFinished(170000), "waited 170 s for the walk");
    const QByteArray output = child.readAll();
    qInfo("%s", output.constData());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, output.constData());
}

int main(int argc, char** argv) {
    // In the child the tree check replaces the test runner, and its exit status is what the parent
    // checks.
    if (qEnvironmentVariableIsSet("TIVORN_ATSPI_CHILD")) {
        return CheckTree(argc, argv);
    }
    QApplication application(argc, argv);
    AccessibilityTreeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccessibilityTreeTest.moc"
