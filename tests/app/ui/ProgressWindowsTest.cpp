// The progress, overwrite and hashing windows running real extractions through the driver.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "app/shell/CExtractWorkerSession.h"
#include "app/shell/CFileHashWorkerSession.h"
#include "app/shell/CVRAXPortableTivornExtractManager.h"
#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"
#include "app/ui/dialogs/CDesktopExtractDialogs.h"
#include "app/ui/dialogs/CExtractInputDialogs.h"
#include "app/ui/dialogs/CExtractOverwriteDlg.h"
#include "app/ui/dialogs/CExtractProgressDlg.h"
#include "app/ui/dialogs/CGenerateFileHashDialog.h"
#include "app/utility/StringTable.h"
#include "tests/app/ui/support/UiTestSupport.h"
#include "tests/support/CKeyBlockWriter.h"

using namespace tivorn::test;
using namespace VRAX::PortableTivorn;
using Result = CVRAXPortableTivornExtractManager::EXTRACT_RESULT;

// QTest data columns need a registered metatype, so the overwrite answer enum can be fetched by
// QFETCH.
Q_DECLARE_METATYPE(VRAX::PortableTivorn::EXTRACT_OVERWRITE_ANSWER)

namespace {

// Expected messages come from the same string table the program shows them from.
QString Str(unsigned id) {
    return QString::fromStdWString(LoadString(id));
}

// Passes the progress on to the desktop dialogs and notes the hashing window's bar each time
// a status was read.
class CHashBarRecorder final : public IExtractProgressSink {
public:
    // Forwards every event to the dialogs first. On each hash step it then reads the bar, so each
    // recorded value is the bar as the dialogs just set it.
    explicit CHashBarRecorder(UI::CDesktopExtractDialogs& dialogs) : m_dialogs(dialogs) {}
    void OnExtractStarted(const std::wstring& path) override { m_dialogs.OnExtractStarted(path); }
    void OnExtractProgress(const CExtractProgressState& state) override {
        m_dialogs.OnExtractProgress(state);
    }
    void OnExtractEnded() override { m_dialogs.OnExtractEnded(); }
    void OnHashProgress(const std::wstring& path) override {
        m_dialogs.OnHashProgress(path);
        // The recorder holds no pointer to the hashing window, so it finds it among top-level
        // widgets. While none exists, nothing is recorded.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<UI::CGenerateFileHashDialog*>(widget)) {
                values << window->Bar()->value();
            }
        }
    }
    QList<int> values;

private:
    UI::CDesktopExtractDialogs& m_dialogs;
};

// Types the password into the password window and confirms it.
void TypePassword(CModalScript& script, const QString& password) {
    // Queues a step that the script runs when a window of this class appears. Return confirms the
    // password instead of a click on OK.
    script.Then("UI::CExtractAuthPasswordDlg", [password](QWidget* w) {
        auto* dialog = static_cast<UI::CExtractAuthPasswordDlg*>(w);
        QTest::keyClicks(dialog->PasswordEdit(), password);
        QTest::keyClick(dialog->PasswordEdit(), Qt::Key_Return);
    });
}

} // namespace

class ProgressWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void SizeTexts_data();
    void SizeTexts();
    void BarValues_data();
    void BarValues();
    void ProgressWindowIsBusyUntilStarted();
    void OverwriteAnswersReachTheEngine_data();
    void OverwriteAnswersReachTheEngine();
    void QuickKeyFileHashShowsNoWindow();
    void HashingBarFollowsTheHashedBytes();
};

void ProgressWindowsTest::SizeTexts_data() {
    QTest::addColumn<qulonglong>("size");
    QTest::addColumn<QString>("text");
    // Up to 999 the size stays in bytes. From 1000 it is divided by 1024 and cut to three
    // significant digits without rounding: 1000/1024 = 0.9766 shows as 0.970, 1024000/1048576 as
    // 0.970 MB, and 2^64-1 bytes (15.99 EB) as 15.9 EB.
    QTest::newRow("0") << 0ull << "0 バイト";
    QTest::newRow("999") << 999ull << "999 バイト";
    QTest::newRow("1000") << 1000ull << "0.970 KB";
    QTest::newRow("1024") << 1024ull << "1.00 KB";
    QTest::newRow("100 KB") << 102400ull << "100 KB";
    QTest::newRow("1000 KB") << 1024000ull << "0.970 MB";
    QTest::newRow("largest") << ~0ull << "15.9 EB";
}

void ProgressWindowsTest::SizeTexts() {
    QFETCH(qulonglong, size);
    QFETCH(QString, text);
    VRAXLibV3::OVFile::CWinFileAttributeData record;
    // The record holds the size as two 32-bit halves; both are filled so sizes above 4 GiB reach
    // the text.
    record.sizeHigh = static_cast<std::uint32_t>(size >> 32);
    record.sizeLow = static_cast<std::uint32_t>(size);
    record.writeTime = 133500000000000000ull;
    const QString shown = UI::CExtractOverwriteDlg::RecordText(record);
    QCOMPARE(shown.section('\n', 0, 0), text);
    // Only the date line's prefix up to the year is compared; the rest of it is left unchecked.
    QVERIFY(shown.section('\n', 1).startsWith(QStringLiteral("更新日時: 2024年")));
}

void ProgressWindowsTest::BarValues_data() {
    QTest::addColumn<qulonglong>("done");
    QTest::addColumn<qulonglong>("total");
    QTest::addColumn<uint>("percent");
    // The rows follow done divided by (total / 100) in integers, capped at 100. For example, 333 /
    // 10 = 33; 1999 / 10 = 199 capped to 100; 50 / (99 / 100 = 0) gives 0; 3<<40 / 43980465111
    // gives 75.
    QTest::newRow("empty container") << 0ull << 0ull << 0u;
    QTest::newRow("total below 100: divisor 0") << 50ull << 99ull << 0u;
    QTest::newRow("half") << 50ull << 100ull << 50u;
    QTest::newRow("integer steps") << 1999ull << 1000ull << 100u;
    QTest::newRow("truncated") << 333ull << 1000ull << 33u;
    QTest::newRow("never above 100") << 5000ull << 1000ull << 100u;
    QTest::newRow("64-bit sizes") << (3ull << 40) << (4ull << 40) << 75u;
}

void ProgressWindowsTest::BarValues() {
    QFETCH(qulonglong, done);
    QFETCH(qulonglong, total);
    QFETCH(uint, percent);
    QCOMPARE(CExtractWorkerSession::Percent(done, total), percent);
}

void ProgressWindowsTest::ProgressWindowIsBusyUntilStarted() {
    CUiEnvironment env;
    VRAX::CExtractSetting settings;
    CVRAXPortableTivornExtractParam param(&settings, env.core.Get());
    UI::CDesktopExtractDialogs dialogs;
    CExtractWorkerSession session(param, dialogs);
    UI::CExtractProgressDlg window(nullptr, session);
    // A QProgressBar with maximum 0 shows as a busy indicator instead of a percentage.
    QCOMPARE(window.OverallBar()->maximum(), 0); // busy
    // Starting switches the bar to 0..100 and names the container in the archive label.
    window.OnStarted(L"/tmp/c.qbox");
    QCOMPARE(window.OverallBar()->maximum(), 100);
    CExtractProgressState state;
    state.overallPercent = 40;
    state.itemPercent = 75;
    state.itemName = L"資料/a.txt";
    window.OnProgress(state);
    QCOMPARE(window.OverallBar()->value(), 40);
    QCOMPARE(window.ItemBar()->value(), 75);
    QCOMPARE(window.ItemLabel()->text(), QStringLiteral("資料/a.txt"));
    QCOMPARE(window.ArchiveLabel()->text(), QStringLiteral("/tmp/c.qbox"));
    // Before the extraction has started Cancel has nothing to stop and stays usable.
    window.CancelButton()->click();
    QVERIFY(window.CancelButton()->isEnabled());
}

void ProgressWindowsTest::OverwriteAnswersReachTheEngine_data() {
    QTest::addColumn<VRAX::PortableTivorn::EXTRACT_OVERWRITE_ANSWER>("answer");
    QTest::addColumn<bool>("closeWindow");
    QTest::addColumn<QString>("contents");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");
    // Contents are a.txt|b.txt after the run. An empty b.txt after a cancel means the extraction
    // stopped before writing it. Closing the window expects the same result as キャンセル.
    QTest::newRow("はい") << EXTRACT_OVERWRITE_YES << false << "new-a|new-b"
                          << int(Result::EXTRACT_RESULT_DONE) << "";
    QTest::newRow("全てはい") << EXTRACT_OVERWRITE_YES_ALL << false << "new-a|new-b"
                              << int(Result::EXTRACT_RESULT_DONE) << "";
    QTest::newRow("いいえ") << EXTRACT_OVERWRITE_NO << false << "old|new-b"
                            << int(Result::EXTRACT_RESULT_DONE) << "";
    QTest::newRow("全ていいえ") << EXTRACT_OVERWRITE_NO_ALL << false << "old|old"
                                << int(Result::EXTRACT_RESULT_DONE) << "";
    QTest::newRow("キャンセル") << EXTRACT_OVERWRITE_CANCEL << false << "old|"
                                << int(Result::EXTRACT_RESULT_INTERRUPTED) << Str(IDS_CANCELLED);
    QTest::newRow("window closed") << EXTRACT_OVERWRITE_CANCEL << true << "old|"
                                   << int(Result::EXTRACT_RESULT_INTERRUPTED) << Str(IDS_CANCELLED);
}

// a.txt exists before the extraction (and b.txt too where a second question can come).
void ProgressWindowsTest::OverwriteAnswersReachTheEngine() {
    QFETCH(VRAX::PortableTivorn::EXTRACT_OVERWRITE_ANSWER, answer);
    QFETCH(bool, closeWindow);
    QFETCH(QString, contents);
    QFETCH(int, result);
    QFETCH(QString, message);
    CUiEnvironment env;
    const std::string out = env.Folder("out");
    std::ofstream(out + "/a.txt") << "old";
    // b.txt is made only for 全ていいえ. The script answers one overwrite question, and old|old shows
    // the second file kept as well.
    const bool second = answer == EXTRACT_OVERWRITE_NO_ALL;
    if (second) {
        std::ofstream(out + "/b.txt") << "old";
    }
    VRAX::CExtractSetting settings;
    settings.output.path = CUiEnvironment::Wide(out);
    settings.option.autoCreateFolder = VRAX::SETTING_OFF;
    // Asking is switched on so the overwrite window appears. The headline check needs it in every
    // row.
    settings.option.askOverwrite = VRAX::SETTING_ON;
    settings.option.notAskOverwriteNewDate = VRAX::SETTING_OFF;
    const std::wstring container =
        env.Container(PasswordContainer(L"pw", {{L"a.txt", "new-a"}, {L"b.txt", "new-b"}}));

    UI::CDesktopExtractDialogs dialogs;
    CModalScript script;
    TypePassword(script, "pw");
    QString headline;
    // The headline is read before answering, while the window is still open.
    script.Then("UI::CExtractOverwriteDlg", [&](QWidget* w) {
        auto* dialog = static_cast<UI::CExtractOverwriteDlg*>(w);
        headline = dialog->Headline()->text();
        if (closeWindow) {
            dialog->close();
        } else if (answer == EXTRACT_OVERWRITE_CANCEL) {
            ClickButton(dialog, "キャンセル");
        } else {
            dialog->Button(answer)->click();
        }
    });
    // Only the cancelling rows expect the message box, which the script then accepts.
    if (!message.isEmpty()) {
        script.Then("QMessageBox", [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
    }
    CVRAXPortableTivornExtractManager manager(&settings, env.core.Get(), container, dialogs);
    manager.SetProgressTick(std::chrono::milliseconds(50));
    QCOMPARE(int(manager.Run()), result);
    // Done confirms every queued step ran; seen holds "class:text" for each window met, in order.
    QVERIFY(script.Done());
    QCOMPARE(headline, QStringLiteral("既に’a.txt’ファイルが存在します"));
    if (!message.isEmpty()) {
        QCOMPARE(script.seen.last(), "QMessageBox:" + message);
    }
    const QString written = QString::fromStdString(CUiEnvironment::Read(out + "/a.txt") + "|" +
                                                   CUiEnvironment::Read(out + "/b.txt"));
    QCOMPARE(written, contents);
}

void ProgressWindowsTest::QuickKeyFileHashShowsNoWindow() {
    CUiEnvironment env;
    const std::string out = env.Folder("out");
    // The key block carries the MD5 of these 4096 bytes, so choosing this file in the password
    // window unlocks the container.
    const Bytes keyFile(4096, 0x5A);
    const std::string keyPath = env.dir.Write("my.key", keyFile);
    CContainerWriter writer;
    writer.keyBlocks.push_back(std::make_shared<CFileHashKeyBlockWriter>(Md5(keyFile)));
    CWriterItem item;
    item.name = L"a.txt";
    item.content = {'k'};
    writer.items.push_back(item);
    VRAX::CExtractSetting settings;
    settings.output.path = CUiEnvironment::Wide(out);
    settings.option.autoCreateFolder = VRAX::SETTING_OFF;

    UI::CDesktopExtractDialogs dialogs;
    CModalScript script;
    script.Then("UI::CExtractAuthPasswordDlg", [&](QWidget* w) {
        auto* dialog = static_cast<UI::CExtractAuthPasswordDlg*>(w);
        dialog->KeyFileField()->SetText(QString::fromStdString(keyPath));
        ClickButton(dialog, "OK");
    });
    // Watches for a visible hashing window all along.
    bool hashWindowSeen = false;
    // Checks every 10 ms while Run is under way. Seeing a visible hashing window at any check sets
    // the flag.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<UI::CGenerateFileHashDialog*>(widget) && widget->isVisible()) {
                hashWindowSeen = true;
            }
        }
    });
    watch.start(10);
    CVRAXPortableTivornExtractManager manager(&settings, env.core.Get(), env.Container(writer),
                                              dialogs);
    manager.SetProgressTick(std::chrono::milliseconds(50));
    QCOMPARE(int(manager.Run()), int(Result::EXTRACT_RESULT_DONE));
    // With this small key file no hashing window may show, though the extraction still ends with
    // the content written.
    QVERIFY(!hashWindowSeen);
    QCOMPARE(QString::fromStdString(CUiEnvironment::Read(out + "/a.txt")), QStringLiteral("k"));
}

// A key file of 64 MB read while the status is polled every millisecond: the bar starts at 0,
// passes values between, never goes back and ends at 100.
void ProgressWindowsTest::HashingBarFollowsTheHashedBytes() {
    CUiEnvironment env;
    // 64 MB filled with a pattern that changes from byte to byte, so hashing takes long enough for
    // several 1 ms status reads.
    Bytes keyFile(64u << 20);
    for (std::size_t i = 0; i < keyFile.size(); ++i) {
        keyFile[i] = static_cast<std::uint8_t>(i * 131 + (i >> 12));
    }
    const std::string keyPath = env.dir.Write("large.key", keyFile);
    UI::CDesktopExtractDialogs dialogs;
    CHashBarRecorder bar(dialogs);
    CFileHashWorkerSession session(CUiEnvironment::Wide(keyPath),
                                   CExtractFrontEnd(dialogs, bar, dialogs),
                                   std::chrono::milliseconds(1));
    QVERIFY(session.Start());
    // Runs until the session ends; each status read adds the bar's value through the recorder.
    dialogs.RunFileHash(session);
    QCOMPARE(int(session.Result()), int(CWorkerSession::SESSION_RESULT_DONE));
    // The digest is 16 bytes, and the reported size matches the whole file.
    QCOMPARE(session.GetHash().size(), std::size_t(16));
    QCOMPARE(session.GetFileSize(), quint64(keyFile.size()));
    const QList<int>& values = bar.values;
    // At least three samples are needed to see 0, a value between and 100.
    QVERIFY2(values.size() >= 3, qPrintable(QString::number(values.size())));
    QCOMPARE(values.first(), 0);
    QCOMPARE(values.last(), 100);
    // is_sorted allows equal neighbours, so the bar may stay still but must never move back.
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    QVERIFY2(std::any_of(values.begin(), values.end(), [](int v) { return v > 0 && v < 100; }),
             qPrintable(QString::number(values.size())));
}

QTEST_MAIN(ProgressWindowsTest)
#include "ProgressWindowsTest.moc"
