// The desktop program in a Wayland session: a headless weston, Qt's Wayland platform. weston's
// headless back end has no seat, where Qt 6.4's Wayland text input crashes in any window with a
// text field: the program chooses Qt's compose input method there, as the windows here do
// through the same call, and so they run without QT_IM_MODULE set. Every window maps, a balloon is
// a popup of its window (a Wayland client cannot place a window of its own at a global position),
// and the real program lets a second copy activate the first.
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLibraryInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cstdio>

#include <dlfcn.h>

#include "app/ui/CInputMethodChoice.h"
#include "app/ui/screenshots/ScreenshotRegistry.h"

// Modules loaded at run time stay loaded in this program and its child: the windows load a Mesa
// driver through EGL and unload it when the application ends, and a leak inside a module that is
// gone by the time LeakSanitizer symbolises shows as "<unknown module>", which no suppression can
// name. The executable's definition comes before libc's (and the sanitizer's) in the lookup
// order, so Qt's plugin loader, GLib's modules and Mesa's EGL all close through this one.
extern "C" int dlclose(void* /*handle*/) noexcept {
    return 0;
}

namespace {

// In the child on the Wayland platform: each window of the screenshot program is exposed
// (the compositor configured it and it drew), each balloon is a popup with its window as
// parent. Prints one line per fault; the exit status says whether there was one.
int CheckEveryWindow(int argc, char** argv) {
    UI::CInputMethodChoice::AvoidSeatlessWayland();
    QApplication application(argc, argv);
    if (QGuiApplication::platformName() != QStringLiteral("wayland")) {
        std::printf("platform is %s, not wayland\n", qPrintable(QGuiApplication::platformName()));
        return 2;
    }
    QStringList faults;
    int windows = 0;
    QWidget* lastWindow = nullptr;
    QTemporaryDir folder;
    UI::Screenshots::SetInspector([&](QWidget& window, const QString& name) {
        ++windows;
        if (!QTest::qWaitForWindowExposed(&window, 5000)) {
            faults << name + QStringLiteral(": not mapped");
        }
        // For a look by hand (a compositor's screenshot): TIVORN_WAYLAND_HOLD=NAME keeps the
        // window of that name on screen for five seconds.
        if (name == qEnvironmentVariable("TIVORN_WAYLAND_HOLD")) {
            std::printf("holding %s\n", qPrintable(name));
            std::fflush(stdout);
            QTest::qWait(5000);
        }
        if (name.endsWith(QStringLiteral("-popup"))) {
            const QWindow* handle = window.windowHandle();
            if (handle == nullptr || lastWindow == nullptr ||
                handle->transientParent() != lastWindow->windowHandle() ||
                !(window.windowFlags() & Qt::ToolTip)) {
                faults << name + QStringLiteral(": not a popup of its window");
            }
        } else {
            lastWindow = &window;
        }
    });
    for (const auto& entry : UI::Screenshots::Entries()) {
        entry.render(folder.path());
    }
    for (const QString& fault : faults) {
        std::printf("%s\n", qPrintable(fault));
    }
    std::printf("%d windows\n", windows);
    return faults.isEmpty() && windows > 10 ? 0 : 1;
}

QString WaylandPlugin() {
    return QLibraryInfo::path(QLibraryInfo::PluginsPath) +
           QStringLiteral("/platforms/libqwayland-generic.so");
}

// Why this machine cannot run a Wayland session; empty when it can.
QString MissingWayland() {
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty()) {
        return QStringLiteral("weston is not installed");
    }
    if (!QFileInfo::exists(WaylandPlugin())) {
        return QStringLiteral("Qt's Wayland platform (qt6-wayland) is not installed");
    }
    return {};
}

} // namespace

class WaylandSessionTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void ClosedModulesStayLoaded();
    void SeatlessCompositorGetsCompose();
    void EveryWindowMaps();
    void SecondCopyActivatesTheFirst();

private:
    QProcessEnvironment Session() const;
    // Waits for pattern in what process wrote to its error output so far.
    static bool WaitForError(QProcess& process, QByteArray& seen, const QByteArray& pattern);

    QTemporaryDir m_runtime;
    QProcess m_weston;
};

QProcessEnvironment WaylandSessionTest::Session() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("tivorn-test"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    // No desktop in this session, so Qt's own theme and style: run from a GNOME terminal, Qt
    // would load its GTK platform theme (qt6-gtk-platformtheme), whose leaks in GLib, Pango and
    // fontconfig have stacks that end before any GTK frame; only suppressing GLib itself, which
    // is under every callback of Qt's event loop and so under ours too, would quiet them.
    for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "GNOME_DESKTOP_SESSION_ID",
                             "KDE_FULL_SESSION", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE"}) {
        env.remove(QString::fromLatin1(name));
    }
    // The program's own choice of input method is under test.
    env.remove(QStringLiteral("QT_IM_MODULE"));
    // Leaks of the libraries named in lsan.supp are theirs, not the program's.
    env.insert(QStringLiteral("LSAN_OPTIONS"),
               QStringLiteral("suppressions=") + m_runtime.filePath(QStringLiteral("lsan.supp")));
    return env;
}

void WaylandSessionTest::initTestCase() {
    if (const QString missing = MissingWayland(); !missing.isEmpty()) {
        QSKIP(qPrintable(missing));
    }
    QVERIFY(m_runtime.isValid());
    QFile::setPermissions(m_runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile suppressions(m_runtime.filePath(QStringLiteral("lsan.supp")));
    QVERIFY(suppressions.open(QIODevice::WriteOnly));
    // libwayland-client keeps some of Qt's Wayland objects to the end of the process. Mesa's EGL
    // library and its DRI driver (which driver depends on the machine's graphics; zink, for one,
    // leaks when it finds no Vulkan device) are named because they stay loaded (dlclose above).
    suppressions.write("leak:libwayland-client.so\nleak:libEGL_mesa.so\nleak:/dri/*_dri.so\n");
    suppressions.close();
    m_weston.setProcessEnvironment(Session());
    m_weston.setProcessChannelMode(QProcess::MergedChannels);
    m_weston.start(QStringLiteral("weston"),
                   {QStringLiteral("--backend=headless-backend.so"),
                    QStringLiteral("--socket=tivorn-test"), QStringLiteral("--idle-time=0"),
                    QStringLiteral("--width=1280"), QStringLiteral("--height=800")});
    QVERIFY(m_weston.waitForStarted(10000));
    const QString socket = m_runtime.filePath(QStringLiteral("tivorn-test"));
    QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(socket) || m_weston.state() == QProcess::NotRunning,
                              "weston made no socket", 20000);
    QVERIFY2(m_weston.state() == QProcess::Running, m_weston.readAll().constData());
}

void WaylandSessionTest::cleanupTestCase() {
    if (m_weston.state() == QProcess::Running) {
        m_weston.terminate();
        m_weston.waitForFinished(10000);
    }
}

// The leak reports below name a module only while it is loaded: one that Qt's loader closes
// stays (the dlclose of this program is the one the loader calls).
void WaylandSessionTest::ClosedModulesStayLoaded() {
    const QByteArray path = QFile::encodeName(WaylandPlugin());
    QVERIFY2(dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD) == nullptr,
             "the Wayland platform is loaded in the test's own process already");
    QLibrary module(WaylandPlugin());
    QVERIFY2(module.load(), qPrintable(module.errorString()));
    QVERIFY(module.unload());
    QVERIFY2(dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD) != nullptr,
             "dlclose unloaded the module");
}

bool WaylandSessionTest::WaitForError(QProcess& process, QByteArray& seen,
                                      const QByteArray& pattern) {
    QDeadlineTimer deadline(30000); // a safety net against a hung program only
    while (!deadline.hasExpired() && process.state() == QProcess::Running) {
        seen += process.readAllStandardError();
        if (seen.contains(pattern)) {
            return true;
        }
        process.waitForReadyRead(100);
    }
    seen += process.readAllStandardError();
    return seen.contains(pattern);
}

// The choice itself: compose only on Wayland without a seat and without the user's own choice.
void WaylandSessionTest::SeatlessCompositorGetsCompose() {
    const QProcessEnvironment session = Session();
    const QStringList names = {"XDG_RUNTIME_DIR", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                               "QT_IM_MODULE", "XDG_SESSION_TYPE"};
    QMap<QString, QByteArray> saved;
    for (const QString& name : names) {
        if (qEnvironmentVariableIsSet(qPrintable(name))) {
            saved[name] = qgetenv(qPrintable(name));
        }
    }
    const auto restore = qScopeGuard([&] {
        for (const QString& name : names) {
            if (saved.contains(name)) {
                qputenv(qPrintable(name), saved[name]);
            } else {
                qunsetenv(qPrintable(name));
            }
        }
    });
    qputenv("XDG_RUNTIME_DIR", session.value("XDG_RUNTIME_DIR").toUtf8());
    qputenv("WAYLAND_DISPLAY", session.value("WAYLAND_DISPLAY").toUtf8());
    QCOMPARE(UI::CInputMethodChoice::CompositorHasSeat(), 0);
    struct CCase {
        const char* platform; // null: not set
        const char* session;
        const char* chosen;
        QByteArray expected;
    } cases[] = {
        {"wayland", nullptr, nullptr, "compose"}, {nullptr, "wayland", nullptr, "compose"},
        {"wayland", nullptr, "ibus", "ibus"},     {"xcb", nullptr, nullptr, ""},
        {"offscreen", "wayland", nullptr, ""},
    };
    for (const CCase& c : cases) {
        const auto put = [](const char* name, const char* value) {
            value != nullptr ? qputenv(name, value) : qunsetenv(name);
        };
        put("QT_QPA_PLATFORM", c.platform);
        put("XDG_SESSION_TYPE", c.session);
        put("QT_IM_MODULE", c.chosen);
        UI::CInputMethodChoice::AvoidSeatlessWayland();
        QCOMPARE(qgetenv("QT_IM_MODULE"), c.expected);
    }
    // No compositor there: nothing is known, nothing is changed.
    qputenv("WAYLAND_DISPLAY", "tivorn-none");
    QCOMPARE(UI::CInputMethodChoice::CompositorHasSeat(), -1);
}

void WaylandSessionTest::EveryWindowMaps() {
    QProcess child;
    QProcessEnvironment env = Session();
    env.insert(QStringLiteral("TIVORN_WAYLAND_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY2(child.waitForFinished(150000), "waited 150 s for the windows");
    const QByteArray output = child.readAll();
    qInfo("%s", output.constData());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, output.constData());
}

// The real program: its main window maps (the client acknowledged the compositor's configure
// and attached a buffer to its surface, as the protocol log shows), and a second copy started
// by the desktop with an activation token hands it over and ends.
void WaylandSessionTest::SecondCopyActivatesTheFirst() {
    QTemporaryDir home;
    QProcessEnvironment env = Session();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("TIVORN_SETTINGS_FILE"), home.filePath(QStringLiteral("vraxtv.dat")));
    env.insert(QStringLiteral("TIVORN_KEY_FILE"), home.filePath(QStringLiteral("none/key.dat")));
    env.insert(QStringLiteral("TIVORN_USER_KEY_ID_FILE"), home.filePath(QStringLiteral("none/id")));
    QProcess first;
    QProcessEnvironment firstEnv = env;
    firstEnv.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    first.setProcessEnvironment(firstEnv);
    first.start(QStringLiteral(TIVORN_PROGRAM_PATH), {});
    QVERIFY(first.waitForStarted(10000));
    const auto stop = qScopeGuard([&] {
        first.kill();
        first.waitForFinished(10000);
    });
    QByteArray log;
    QVERIFY2(WaitForError(first, log, "xdg_surface@") &&
                 WaitForError(first, log, ".ack_configure(") &&
                 WaitForError(first, log, ".attach(wl_buffer@"),
             log.right(2000).constData());

    QProcess second;
    QProcessEnvironment secondEnv = env;
    secondEnv.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("tivorn-test-token"));
    secondEnv.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    second.setProcessEnvironment(secondEnv);
    second.start(QStringLiteral(TIVORN_PROGRAM_PATH), {});
    QVERIFY2(second.waitForFinished(30000), "the second copy did not end");
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(!second.readAllStandardError().contains(".get_toplevel("),
             "the second copy opened a window");
    QCOMPARE(first.state(), QProcess::Running);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsSet("TIVORN_WAYLAND_CHILD")) {
        return CheckEveryWindow(argc, argv);
    }
    QApplication application(argc, argv);
    WaylandSessionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WaylandSessionTest.moc"
