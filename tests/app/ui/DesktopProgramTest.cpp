// The desktop program from its command line: start-up messages and a whole extraction.
#include <sys/stat.h>
#include <unistd.h>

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
    void ItemsTheSystemCannotTake_data();
    void ItemsTheSystemCannotTake();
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
    // Others may put libraries into the program's folder: said, and the program goes on.
    QTest::newRow("program folder open to others")
        << "open program folder"
        << QStringLiteral("このプログラムのフォルダーは、ほかのユーザーも書き換えられます") << 0;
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
    } else if (setup == "open program folder") {
        std::filesystem::create_directories(dir.Path() + "/program/lib");
        ::chmod((dir.Path() + "/program/lib").c_str(), 0777);
        arguments.push_back(L"-d");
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
    CCorePaths paths = PathsIn(dir);
    paths.programFolder = Wide(dir.Path() + "/program");
    std::filesystem::create_directories(dir.Path() + "/program");
    QCOMPARE(UI::CDesktopProgram::Run(arguments, paths), status);
    QVERIFY(script.Done());
    QVERIFY2(script.seen.value(0).startsWith("QMessageBox:" + message),
             qPrintable(script.seen.value(0)));
    QCOMPARE(caption, Str(IDS_APP_TITLE));
    if (setup == "garbage settings") {
        QCOMPARE(defaultButton, QMessageBox::No);
        QCOMPARE(icon, QMessageBox::Warning);
    } else if (setup == "open program folder") {
        QVERIFY2(script.seen.value(0).contains(QString::fromStdString(dir.Path() + "/program/lib")),
                 qPrintable(script.seen.value(0)));
        QCOMPARE(icon, QMessageBox::Warning);
    } else {
        QCOMPARE(icon, QMessageBox::Critical);
    }
}

// The desktop program keeps its rule for an item the system cannot take where it belongs: the
// run stops at the first one with the extraction-failed message, which names the reason and the
// path. A name too long for the system is not such an item: it is written under a shortened
// name, and the end of the run says so.
void DesktopProgramTest::ItemsTheSystemCannotTake_data() {
    QTest::addColumn<QString>("item");     // between before.txt and after.txt; "x/" a folder
    QTest::addColumn<QString>("inTheWay"); // what stands in the output folder: "file", "folder"
    QTest::addColumn<QString>("message");  // the start of the one message shown
    QTest::addColumn<QString>("detail");   // a part of it
    QTest::addColumn<QString>("written");  // the item's file afterwards; empty: none
    const QString longName = QString(90, QChar(0x3042)) + ".txt";
    const QString shortName = QString(83, QChar(0x3042)) + "~1.txt";
    QTest::newRow("a 274-byte Japanese name")
        << longName << "" << Str(IDS_ITEMS_RENAMED) << longName + "\n  → " + shortName << shortName;
    QTest::newRow("a file where a folder goes")
        << "資料/x.txt"
        << "file" << Str(IDS_EXTRACT_FAILED) << "Not a directory"
        << "";
    QTest::newRow("a folder where a file goes")
        << "x.txt"
        << "folder" << Str(IDS_EXTRACT_FAILED) << "Is a directory"
        << "";
    QTest::newRow("an unwritable folder")
        << "locked/y.txt"
        << "unwritable" << Str(IDS_EXTRACT_FAILED) << "Permission denied"
        << "";
    QTest::newRow("a name the format refuses") << "..\\x.txt"
                                               << "" << Str(IDS_EXTRACT_FAILED) << "..\\x.txt"
                                               << "";
}

void DesktopProgramTest::ItemsTheSystemCannotTake() {
    QFETCH(QString, item);
    QFETCH(QString, inTheWay);
    QFETCH(QString, message);
    QFETCH(QString, detail);
    QFETCH(QString, written);
    if (inTheWay == "unwritable" && ::geteuid() == 0) {
        QSKIP("the superuser writes into any folder");
    }
    CTempDir dir;
    const std::string out = dir.Path() + "/out";
    const std::string base = out + "/sample"; // the default settings' folder for the container
    std::filesystem::create_directories(base);
    const std::string first = item.section('/', 0, 0).toStdString();
    if (inTheWay == "file") {
        std::ofstream(base + "/" + first) << "mine";
    } else if (inTheWay == "folder") {
        std::filesystem::create_directory(base + "/" + first);
    } else if (inTheWay == "unwritable") {
        std::filesystem::create_directory(base + "/" + first);
        ::chmod((base + "/" + first).c_str(), 0555);
    }
    CContainerWriter writer = PasswordContainer(L"tivorn", {{L"before.txt", "b"}});
    if (item.contains('/')) {
        CWriterItem folder;
        folder.fileId = 2;
        folder.name = item.section('/', 0, 0).toStdWString();
        folder.folder = true;
        folder.attributes = 0x10;
        writer.items.push_back(folder);
    }
    CWriterItem file;
    file.fileId = writer.items.size() + 1;
    file.parentId = item.contains('/') ? 2 : 0;
    file.name = item.section('/', -1).toStdWString();
    file.content = Bytes{'i'};
    writer.items.push_back(file);
    CWriterItem after;
    after.fileId = writer.items.size() + 1;
    after.name = L"after.txt";
    after.content = Bytes{'a'};
    writer.items.push_back(after);
    writer.items[0].fileId = 1;
    const std::string container = dir.Write("sample.qbox", writer.Build());

    CModalScript script;
    script.Then("UI::CExtractAuthPasswordDlg", [](QWidget* w) {
        auto* dialog = static_cast<UI::CExtractAuthPasswordDlg*>(w);
        QTest::keyClicks(dialog->PasswordEdit(), "tivorn");
        QTest::keyClick(dialog->PasswordEdit(), Qt::Key_Return);
    });
    if (inTheWay == "folder") {
        // The settings ask before replacing; the answer is yes, and the folder still stays.
        script.Then("UI::CExtractOverwriteDlg",
                    [](QWidget* w) { ClickButton(w, Str(IDS_ANSWER_YES)); });
    }
    script.Then("QMessageBox", [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
    const int result = UI::CDesktopProgram::Run({L"-o", Wide(out), Wide(container)}, PathsIn(dir));
    ::chmod((base + "/" + first).c_str(), 0755);
    QVERIFY2(script.Done(), qPrintable(script.Failure() + " " + script.seen.join(" | ")));
    const QString shown = script.seen.last();
    QVERIFY2(shown.startsWith("QMessageBox:" + message), qPrintable(shown));
    QVERIFY2(shown.contains(detail), qPrintable(shown));
    QCOMPARE(result, 0);
    QVERIFY(std::filesystem::is_regular_file(base + "/before.txt"));
    // Nothing after the failing item is written.
    QCOMPARE(std::filesystem::exists(base + "/after.txt"), message == Str(IDS_ITEMS_RENAMED));
    if (!written.isEmpty()) {
        QCOMPARE(QString::fromStdString(CUiEnvironment::Read(base + "/" + written.toStdString())),
                 QStringLiteral("i"));
    }
}

QTEST_MAIN(DesktopProgramTest)
#include "DesktopProgramTest.moc"
