// The desktop program from its command line: start-up messages and a whole extraction.
#include <filesystem>
#include <fstream>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "app/ui/CDesktopProgram.h"
#include "app/ui/dialogs/CExtractInputDialogs.h"
#include "app/utility/StringTable.h"
#include "library/utility/StringConvert.h"
#include "tests/app/ui/support/UiTestSupport.h"

using namespace tivorn::test;
using namespace VRAX::PortableTivorn;

namespace {

QString Str(unsigned id) {
    return QString::fromStdWString(LoadString(id));
}

std::wstring Wide(const std::string& text) {
    return VRAXLibV3::utility::FromUtf8(text);
}

// Private paths for the program's core inside dir.
CCorePaths PathsIn(const CTempDir& dir) {
    CCorePaths paths;
    paths.settingFile = Wide(dir.Path() + "/vraxtv.dat");
    paths.thisPcKeyFile = Wide(dir.Path() + "/none/key.dat");
    paths.userKeyIdFile = Wide(dir.Path() + "/none/id");
    return paths;
}

} // namespace

class DesktopProgramTest : public QObject {
    Q_OBJECT
private slots:
    void ExtractsNamedContainerWithTypedPassword();
    void StartUpMessages_data();
    void StartUpMessages();
};

// tivorn -o OUT FILE.qbox: the password typed into the dialog, the files on disk, no main window.
void DesktopProgramTest::ExtractsNamedContainerWithTypedPassword() {
    CTempDir dir;
    const std::string out = dir.Path() + "/out";
    std::filesystem::create_directories(out);
    CContainerWriter writer =
        PasswordContainer(L"tivorn", {{L"はじめに.txt", "こんにちは"}, {L"b.txt", "bee"}});
    const std::string container = dir.Write("sample.qbox", writer.Build());
    CModalScript script;
    script.Then("UI::CExtractAuthPasswordDlg", [](QWidget* w) {
        auto* dialog = static_cast<UI::CExtractAuthPasswordDlg*>(w);
        QTest::keyClicks(dialog->PasswordEdit(), "wrong");
        QTest::keyClick(dialog->PasswordEdit(), Qt::Key_Return);
        // After the message the dialog is still there with the password selected.
        QTest::keyClicks(dialog->PasswordEdit(), "tivorn");
        QTest::keyClick(dialog->PasswordEdit(), Qt::Key_Return);
    });
    script.Then("QMessageBox", [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
    const int status = UI::CDesktopProgram::Run({L"-o", Wide(out), Wide(container)}, PathsIn(dir));
    QCOMPARE(status, 0);
    QVERIFY(script.Done());
    QCOMPARE(script.seen.value(1), "QMessageBox:" + Str(IDS_WRONG_PASSWORD));
    // The default settings make a folder named after the container.
    QCOMPARE(QString::fromStdString(CUiEnvironment::Read(out + "/sample/はじめに.txt")),
             QStringLiteral("こんにちは"));
    QCOMPARE(QString::fromStdString(CUiEnvironment::Read(out + "/sample/b.txt")),
             QStringLiteral("bee"));
    // Nothing is left on screen.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QVERIFY(!widget->isVisible());
    }
}

void DesktopProgramTest::StartUpMessages_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");
    QTest::newRow("settings unreadable, No")
        << "garbage settings" << Str(IDS_SETTINGS_UNREADABLE) << 1;
    QTest::newRow("not a container") << "text file" << Str(IDS_NOT_CONTAINER) << 1;
    QTest::newRow("missing file") << "missing file" << Str(IDS_FILE_ACCESS_ERROR) << 1;
}

void DesktopProgramTest::StartUpMessages() {
    QFETCH(QString, setup);
    QFETCH(QString, message);
    QFETCH(int, status);
    CTempDir dir;
    std::vector<std::wstring> arguments;
    if (setup == "garbage settings") {
        dir.Write("vraxtv.dat", Bytes(100, 0x42));
        arguments.push_back(L"-d");
    } else if (setup == "text file") {
        arguments.push_back(Wide(dir.Write("note.txt", Bytes{'h', 'i'})));
    } else {
        arguments.push_back(Wide(dir.Path() + "/nothing.qbox"));
    }
    CModalScript script;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString caption;
    script.Then("QMessageBox", [&](QWidget* w) {
        auto* box = static_cast<QMessageBox*>(w);
        defaultButton = box->standardButton(box->defaultButton());
        icon = box->icon();
        caption = box->windowTitle();
        box->done(box->standardButton(box->escapeButton()));
    });
    QCOMPARE(UI::CDesktopProgram::Run(arguments, PathsIn(dir)), status);
    QVERIFY(script.Done());
    QVERIFY2(script.seen.value(0).startsWith("QMessageBox:" + message),
             qPrintable(script.seen.value(0)));
    QCOMPARE(caption, Str(IDS_APP_TITLE));
    if (setup == "garbage settings") {
        QCOMPARE(defaultButton, QMessageBox::No);
        QCOMPARE(icon, QMessageBox::Warning);
    } else {
        QCOMPARE(icon, QMessageBox::Critical);
    }
}

QTEST_MAIN(DesktopProgramTest)
#include "DesktopProgramTest.moc"
