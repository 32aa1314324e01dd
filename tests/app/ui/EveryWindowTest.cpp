// Every window of the program, as the screenshot program builds them: each control a screen
// reader can reach has a name and the keyboard can reach it, and every window fits the screen
// at the scales desktops use.
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "app/ui/screenshots/ScreenshotRegistry.h"

namespace {

// Roles a user acts on.
bool IsInteractive(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
        return true;
    default:
        return false;
    }
}

QString Describe(const QString& window, QAccessibleInterface* control) {
    const QObject* object = control->object();
    return QStringLiteral("%1: %2 role %3 \"%4\"")
        .arg(window, object != nullptr ? QString::fromLatin1(object->metaObject()->className())
                                       : QStringLiteral("(item)"))
        .arg(int(control->role()))
        .arg(control->text(QAccessible::Name));
}

// A control left out of the Tab order is one of a group the arrow keys move through (the
// colour swatches): a sibling of its kind takes the Tab stop.
bool ReachedByTab(const QWidget& widget) {
    if ((widget.focusPolicy() & Qt::TabFocus) || widget.focusProxy() != nullptr ||
        !widget.isEnabled()) {
        return true;
    }
    const QWidget* parent = widget.parentWidget();
    for (const QObject* sibling : parent != nullptr ? parent->children() : QObjectList()) {
        const auto* other = qobject_cast<const QWidget*>(sibling);
        if (other != nullptr && other != &widget && other->metaObject() == widget.metaObject() &&
            (other->focusPolicy() & Qt::TabFocus)) {
            return true;
        }
    }
    return false;
}

// Walks the accessible tree under control and notes each visible interactive control that
// has no name or cannot be reached with Tab; counts the controls seen.
void Walk(const QString& window, QAccessibleInterface* control, QStringList& faults, int& seen,
          int depth = 0) {
    if (control == nullptr || depth > 40 || control->state().invisible) {
        return;
    }
    if (IsInteractive(control->role())) {
        ++seen;
        if (control->text(QAccessible::Name).trimmed().isEmpty()) {
            faults << Describe(window, control) + QStringLiteral(" has no name");
        }
        const auto* widget = qobject_cast<const QWidget*>(control->object());
        if (widget != nullptr && !ReachedByTab(*widget)) {
            faults << Describe(window, control) + QStringLiteral(" is not reached by Tab");
        }
    }
    for (int i = 0; i < control->childCount(); ++i) {
        Walk(window, control->child(i), faults, seen, depth + 1);
    }
}

// Each fault on a line of its own (a failure message would be cut short).
bool Report(const QStringList& faults) {
    for (const QString& fault : faults) {
        qWarning("%s", qPrintable(fault));
    }
    return faults.isEmpty();
}

// Runs every renderer of the screenshot program with inspect in place of the files.
void ForEveryWindow(const UI::Screenshots::Inspector& inspect) {
    QTemporaryDir folder;
    UI::Screenshots::SetInspector(inspect);
    for (const auto& entry : UI::Screenshots::Entries()) {
        entry.render(folder.path());
    }
    UI::Screenshots::SetInspector({});
}

} // namespace

class EveryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void ControlsHaveNamesAndTakeTheFocus() {
        QStringList faults;
        QStringList windows;
        int controls = 0;
        ForEveryWindow([&](QWidget& window, const QString& name) {
            windows << name;
            Walk(name, QAccessible::queryAccessibleInterface(&window), faults, controls);
        });
        qInfo("%d windows, %d controls", int(windows.size()), controls);
        QVERIFY(windows.contains(QStringLiteral("password_dialog")));
        QVERIFY(windows.contains(QStringLiteral("settings-color")));
        QVERIFY2(Report(faults), "controls without a name or a Tab stop, above");
    }

    // A message box leaves its title bar room for the whole caption in bold and three
    // buttons (minimise, maximise, close) of twice the text's height.
    void MessageBoxesShowTheirCaption() {
        QStringList faults;
        int boxes = 0;
        ForEveryWindow([&](QWidget& window, const QString& name) {
            if (qobject_cast<QMessageBox*>(&window) == nullptr) {
                return;
            }
            ++boxes;
            QFont bold = window.font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            const int need =
                metrics.horizontalAdvance(window.windowTitle()) + 3 * 2 * metrics.height();
            if (window.width() < need) {
                faults << QStringLiteral("%1: %2 wide, the caption needs %3")
                              .arg(name)
                              .arg(window.width())
                              .arg(need);
            }
        });
        QVERIFY(boxes > 0);
        QVERIFY2(Report(faults), "message boxes too narrow for their caption, above");
    }

    // On the screen of this run: each window with its title bar and a panel fits the space
    // the desktop leaves, and no control is drawn smaller than it needs (clipped).
    void WindowsFitTheScreen() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(screen != nullptr);
        const QRect area = screen->availableGeometry();
        // A title bar and a panel of about 40 device pixels each.
        const int decoration = qCeil(80 / screen->devicePixelRatio());
        QStringList faults;
        int windows = 0;
        ForEveryWindow([&](QWidget& window, const QString& name) {
            ++windows;
            const QSize size = window.size();
            if (size.width() > area.width() || size.height() + decoration > area.height()) {
                faults << QStringLiteral("%1: %2x%3 on %4x%5")
                              .arg(name)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(area.width())
                              .arg(area.height());
            }
            for (QWidget* child : window.findChildren<QWidget*>()) {
                const QSize need = child->minimumSizeHint();
                if (child->isVisible() && child->isWindow() == false &&
                    (qobject_cast<QLabel*>(child) || qobject_cast<QAbstractButton*>(child)) &&
                    (child->width() < need.width() || child->height() < need.height())) {
                    faults << QStringLiteral("%1: %2 \"%3\" %4x%5 below %6x%7")
                                  .arg(name, QString::fromLatin1(child->metaObject()->className()),
                                       child->accessibleName())
                                  .arg(child->width())
                                  .arg(child->height())
                                  .arg(need.width())
                                  .arg(need.height());
                }
            }
        });
        qInfo("%d windows on %dx%d at %g device pixels a pixel", windows, area.width(),
              area.height(), screen->devicePixelRatio());
        QVERIFY(windows > 10);
        QVERIFY2(Report(faults), "windows larger than the screen or clipped controls, above");
    }

    // The same on a 1280 x 800 screen scaled as desktops scale it: by a factor, and by the
    // screen's DPI (144 and 192).
    void WindowsFitEveryScale_data() {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<int>("dpi");
        QTest::newRow("1") << "1" << 96;
        QTest::newRow("1.25") << "1.25" << 96;
        QTest::newRow("1.5") << "1.5" << 96;
        QTest::newRow("2") << "2" << 96;
        QTest::newRow("144 DPI") << "" << 144;
        QTest::newRow("192 DPI") << "" << 192;
    }
    void WindowsFitEveryScale() {
        if (qEnvironmentVariableIsSet("TIVORN_SCALED_RUN")) {
            QSKIP("this run is a scaled one");
        }
        QFETCH(QString, factor);
        QFETCH(int, dpi);
        QTemporaryDir folder;
        const QString config = QDir(folder.path()).filePath(QStringLiteral("screen.json"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"screens": [{"name": "laptop", "x": 0, "y": 0,
            "width": 1280, "height": 800, "logicalDpi": %1, "logicalBaseDpi": 96,
            "dpr": 1}]})")
                       .arg(dpi)
                       .toUtf8());
        file.close();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TIVORN_SCALED_RUN"), QStringLiteral("1"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + config);
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        if (!factor.isEmpty()) {
            environment.insert(QStringLiteral("QT_SCALE_FACTOR"), factor);
        }
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("WindowsFitTheScreen")});
        QVERIFY2(child.waitForFinished(120000), "waited 120 s for the scaled run to end");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

QTEST_MAIN(EveryWindowTest)
#include "EveryWindowTest.moc"
