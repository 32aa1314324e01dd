// The main window: button geometry at scale 1 and 1.5, the arrow-key focus rules, clicks and
// dropped files reaching the extraction starter, the colour from the settings, closing while
// an extraction runs, and the about box's first line.
#include <QCloseEvent>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/core/CCoreImpl.h"
#include "app/ui/IExtractionStarter.h"
#include "app/ui/main/CAboutDialog.h"
#include "app/ui/main/CMainButtonsView.h"
#include "app/ui/main/CMainWindow.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheet.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheetPasswordPage.h"

using UI::CMainButtonsView;
using UI::CMainWindow;

namespace {

// Records what the main window asks of the extraction starter and runs nothing: paths in call
// order, wizard and cancel counts, and the parent of the last call. It reports busy from a field
// the tests set, either before building the window or between key presses.
class CFakeStarter : public UI::IExtractionStarter {
public:
    void ExtractFile(QWidget* parent, const std::wstring& path) override {
        extracted.push_back(path);
        lastParent = parent;
    }
    void RunWizard(QWidget* parent) override {
        ++wizards;
        lastParent = parent;
    }
    // Returns the field as the test last set it. While true, the window must start neither an
    // extraction nor the wizard.
    bool IsBusy() const override { return busy; }
    // Only counts. closingCancelsARunningExtraction expects one call when busy and none when idle.
    void CancelAndWait() override { ++cancels; }

    std::vector<std::wstring> extracted;
    int wizards = 0;
    int cancels = 0;
    bool busy = false;
    // Lets the tests check that the window passes itself as the parent of what it starts.
    QWidget* lastParent = nullptr;
};

// A core whose files live in a temporary folder; the settings are the defaults.
struct CCoreFixture {
    // All three core files are placed in the temporary folder, so each test starts from the
    // default settings. Members are destroyed in reverse order, so the core is released before the
    // folder is removed.
    CCoreFixture() {
        VRAX::PortableTivorn::CCorePaths paths;
        paths.settingFile = folder.filePath(QStringLiteral("vraxtv.dat")).toStdWString();
        paths.thisPcKeyFile = folder.filePath(QStringLiteral("key.dat")).toStdWString();
        paths.userKeyIdFile = folder.filePath(QStringLiteral("id")).toStdWString();
        core.Reset(VRAX::PortableTivorn::CCoreImpl::Create(paths));
    }
    // Reads the current settings, changes only the main button colour and applies the whole set,
    // so every other setting keeps its value. The expectations show the low byte as red:
    // 0x00336699 paints as (0x99, 0x66, 0x33).
    void SetColor(std::uint32_t color) {
        VRAX::PortableTivorn::CSetting setting = core->GetSetting();
        setting.color.mainButton = color;
        core->ApplySetting(setting);
    }

    QTemporaryDir folder;
    utility::CObjectRelease<VRAX::PortableTivorn::CCoreImpl*> core;
};

// Both events reference the stack-held MIME data and are delivered synchronously by sendEvent. The
// data outlives every use of it, unless the target keeps the drop for later.
void Drop(QWidget& target, const QStringList& paths) {
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    QMimeData data;
    data.setUrls(urls);
    // As from a file manager: the drag enters first, and Qt delivers the drop only to the
    // widget that accepted the entry.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

qreal ExpectedScale() {
    bool ok = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // 100 x 100 at 96 DPI, scaled with the screen (150 x 150 device pixels at 1.5); the three
    // buttons side by side with equal gaps and the window fitting them with its margins.
    void geometry() {
        CCoreFixture fixture;
        CFakeStarter starter;
        CMainWindow window(*fixture.core.Get(), starter);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const qreal scale = ExpectedScale();
        // 100 logical pixels at scale 1, 150 device pixels at 1.5.
        const int side = qRound(100 * scale);
        QCOMPARE(window.devicePixelRatioF(), scale);
        CMainButtonsView& view = *window.View();
        const QWidget* buttons[] = {view.ExtractButton(), view.SettingsButton(),
                                    view.AboutButton()};
        for (const QWidget* button : buttons) {
            // The logical size times the scale must round to side. For example, a width of 100 at
            // 1.5 gives 150.
            QCOMPARE(qRound(button->width() * scale), side);
            QCOMPARE(qRound(button->height() * scale), side);
            // grab is not const, hence the cast. The pixmap is in device pixels, so its size is
            // compared with side directly.
            const QPixmap shot = const_cast<QWidget*>(button)->grab();
            QCOMPARE(shot.size(), QSize(side, side));
            QCOMPARE(button->y(), buttons[0]->y());
        }
        const int margin = buttons[0]->x();
        // QRect::right() is x + width - 1, so the +1 gives the first pixel after the button. For
        // example, x 10 and width 100 give right 109; a next button at 120 leaves a gap of 10.
        const int gap = buttons[1]->x() - buttons[0]->geometry().right() - 1;
        QVERIFY(margin > 0 && gap > 0);
        QCOMPARE(buttons[2]->x() - buttons[1]->geometry().right() - 1, gap);
        // The right margin must equal the left one, and the next check does the same for top and
        // bottom.
        QCOMPARE(window.width(), buttons[2]->geometry().right() + 1 + margin);
        QCOMPARE(window.height(), buttons[0]->height() + 2 * buttons[0]->y());
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(window.minimumSize(), window.maximumSize());
    }

    // Reruns this same test program with only the geometry function, at scale 1.5 on the offscreen
    // platform. The skip stops the child from starting a child of its own.
    void geometryAtOneAndAHalf() {
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
            QSKIP("this run is the scaled one");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        // Forwarding lets the child's failure messages appear in this run's output.
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("geometry")});
        QVERIFY2(child.waitForFinished(30000), "waited 30 s for the scaled geometry run to end");
        // A normal exit with code 0 means every check of the scaled geometry run passed.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    // Focus before, key, focus after: 0 the view, 1 to 3 the buttons left to right.
    void arrowKeys_data() {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("after");
        QTest::newRow("view, Right") << 0 << int(Qt::Key_Right) << 1;
        QTest::newRow("view, Up") << 0 << int(Qt::Key_Up) << 1;
        QTest::newRow("first, Left stays") << 1 << int(Qt::Key_Left) << 1;
        QTest::newRow("first, Right") << 1 << int(Qt::Key_Right) << 2;
        QTest::newRow("second, Right") << 2 << int(Qt::Key_Right) << 3;
        QTest::newRow("third, Right stays") << 3 << int(Qt::Key_Right) << 3;
        QTest::newRow("third, Left") << 3 << int(Qt::Key_Left) << 2;
        QTest::newRow("second, Left") << 2 << int(Qt::Key_Left) << 1;
        QTest::newRow("second, Down stays") << 2 << int(Qt::Key_Down) << 2;
        QTest::newRow("first, Up stays") << 1 << int(Qt::Key_Up) << 1;
    }
    void arrowKeys() {
        QFETCH(int, before);
        QFETCH(int, key);
        QFETCH(int, after);
        CCoreFixture fixture;
        CFakeStarter starter;
        CMainWindow window(*fixture.core.Get(), starter);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        CMainButtonsView& view = *window.View();
        QWidget* places[] = {&view, view.ExtractButton(), view.SettingsButton(),
                             view.AboutButton()};
        // Checks the starting focus before moving it, so the rows' "before" state is really set by
        // setFocus.
        QCOMPARE(QApplication::focusWidget(), &view); // nothing looks focused at first
        places[before]->setFocus();
        QTest::keyClick(places[before], Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), places[after]);
        // No arrow key, including those that leave focus where it is, may start the wizard.
        QCOMPARE(starter.wizards, 0);
    }

    // Tab reaches the buttons in order; Enter on 復号化 starts the wizard, not while busy.
    void keyboardStartsTheWizard() {
        CCoreFixture fixture;
        CFakeStarter starter;
        CMainWindow window(*fixture.core.Get(), starter);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        CMainButtonsView& view = *window.View();
        QTest::keyClick(&view, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view.ExtractButton());
        QTest::keyClick(view.ExtractButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view.SettingsButton());
        // Backtab brings focus back to the extract button before Return is pressed on it.
        QTest::keyClick(view.SettingsButton(), Qt::Key_Backtab);

        QTest::keyClick(view.ExtractButton(), Qt::Key_Return);
        QCOMPARE(starter.wizards, 1);
        QCOMPARE(starter.lastParent, &window);
        // The same key on the same button must do nothing while the starter reports busy.
        starter.busy = true;
        QTest::keyClick(view.ExtractButton(), Qt::Key_Return);
        QCOMPARE(starter.wizards, 1);
    }

    // Only the first of the dropped files is extracted, once the drop is over; 設定 takes no
    // drops, and nothing starts while an extraction runs.
    void droppedFiles_data() {
        QTest::addColumn<bool>("ontoSettings");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("extractions");
        QTest::newRow("three files on 復号化") << false << false << 1;
        QTest::newRow("onto 設定") << true << false << 0;
        QTest::newRow("while extracting") << false << true << 0;
    }
    void droppedFiles() {
        QFETCH(bool, ontoSettings);
        QFETCH(bool, busy);
        QFETCH(int, extractions);
        CCoreFixture fixture;
        CFakeStarter starter;
        starter.busy = busy;
        CMainWindow window(*fixture.core.Get(), starter);
        CMainButtonsView& view = *window.View();
        // The settings button refuses drops. In the 設定 row the entry is not accepted, so the drop
        // never arrives.
        QVERIFY(!view.SettingsButton()->acceptDrops());
        QWidget* target = ontoSettings ? static_cast<QWidget*>(view.SettingsButton())
                                       : static_cast<QWidget*>(view.ExtractButton());
        Drop(*target, {QStringLiteral("/tmp/a 資料.qbox"), QStringLiteral("/tmp/b.qbox"),
                       QStringLiteral("/tmp/c.qbox")});
        // The start is deferred past the drop event. The 50 ms wait lets the event loop run it.
        QCOMPARE(starter.extracted.size(), size_t(0)); // not inside the drop
        QTest::qWait(50);
        QCOMPARE(starter.extracted.size(), size_t(extractions));
        if (extractions) {
            QVERIFY(starter.extracted[0] == L"/tmp/a 資料.qbox");
            QCOMPARE(starter.lastParent, &window);
        }
        // A drop goes straight to ExtractFile, never through the wizard.
        QCOMPARE(starter.wizards, 0);
    }

    // The buttons take the colour of the settings at start and again whenever the settings
    // are saved.
    void colourFromTheSettings() {
        CCoreFixture fixture;
        fixture.SetColor(0x000000FF);
        CFakeStarter starter;
        CMainWindow window(*fixture.core.Get(), starter);
        CMainButtonsView& view = *window.View();
        // The colour is read when the window is built, before it is shown.
        QCOMPARE(view.AboutButton()->GetColor().face, QColor(255, 0, 0));
        // Applied after the window exists: all three buttons must follow with no further call from
        // the test.
        fixture.SetColor(0x00336699);
        for (const UI::CFlatButton* button : {static_cast<UI::CFlatButton*>(view.ExtractButton()),
                                              static_cast<UI::CFlatButton*>(view.SettingsButton()),
                                              static_cast<UI::CFlatButton*>(view.AboutButton())}) {
            QCOMPARE(button->GetColor().face, QColor(0x99, 0x66, 0x33));
            QCOMPARE(button->GetColor().text, QColor(Qt::white));
        }
    }

    // 適用 in the settings sheet repaints the main window while the sheet stays open, and
    // キャンセル afterwards keeps what was applied.
    void applyRepaintsTheMainWindow() {
        CCoreFixture fixture;
        fixture.SetColor(0x000000FF);
        CFakeStarter starter;
        CMainWindow window(*fixture.core.Get(), starter);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Samples a painted pixel of the grabbed about button, so the check covers what is drawn
        // and not only the stored colour.
        const auto face = [&] {
            return window.View()->AboutButton()->grab().toImage().pixelColor(8, 8);
        };
        QCOMPARE(face(), QColor(255, 0, 0));
        CSettingPortableTivornPropertySheet sheet(*fixture.core.Get(), &window);
        sheet.show();
        // Changing the page alone must leave the window as it was until 適用.
        sheet.PasswordPage()->SetColor(0x00336699);
        QCOMPARE(face(), QColor(255, 0, 0));
        sheet.ApplyButton()->click();
        QVERIFY(sheet.isVisible());
        QCOMPARE(face(), QColor(0x99, 0x66, 0x33));
        // Cancelling after 適用 must not undo the applied colour.
        sheet.reject();
        QCOMPARE(face(), QColor(0x99, 0x66, 0x33));
    }

    void closingCancelsARunningExtraction_data() {
        QTest::addColumn<bool>("busy");
        QTest::newRow("idle") << false;
        QTest::newRow("extracting") << true;
    }
    void closingCancelsARunningExtraction() {
        QFETCH(bool, busy);
        CCoreFixture fixture;
        CFakeStarter starter;
        starter.busy = busy;
        CMainWindow window(*fixture.core.Get(), starter);
        window.show();
        // Closing succeeds whether idle or busy. Only the busy case may cancel, and it cancels
        // once.
        QVERIFY(window.close());
        QCOMPARE(starter.cancels, busy ? 1 : 0);
    }

    void aboutBoxFirstLine() {
        UI::CAboutDialog about;
        // The label is found by its object name.
        const auto* text = about.findChild<QLabel*>(QStringLiteral("aboutText"));
        QVERIFY(text);
        // Only the first line is fixed; the lines after it are not compared.
        QCOMPARE(text->text().split(QLatin1Char('\n')).first(),
                 QStringLiteral("Quelbox3 Tivorn Version 1.0.0"));
        QCOMPARE(about.windowTitle(), QStringLiteral("バージョン情報"));
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
