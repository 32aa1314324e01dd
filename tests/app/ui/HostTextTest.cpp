// Host paths through the desktop program's edge: every way a path enters or leaves a Qt string
// (fields, drops, the settings page) gives back the exact bytes it was given.
#include <memory>

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/core/CCoreImpl.h"
#include "app/ui/CHostText.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"
#include "app/ui/controls/TDropFilesCallBack.h"
#include "app/ui/dialogs/CExtractInputDialogs.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheet.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheetExtractPage.h"
#include "library/utility/StringConvert.h"

namespace util = VRAXLibV3::utility;

namespace {

std::wstring Wide(const QByteArray& bytes) {
    return util::FromUtf8(bytes.toStdString());
}

QByteArray Bytes(const std::wstring& wide) {
    return QByteArray::fromStdString(util::ToUtf8(wide));
}

// A file manager's drop: every byte outside the unreserved characters percent-escaped.
QMimeData* DropOf(const QByteArray& bytes) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/uri-list"),
                  "file://" + bytes.toPercentEncoding("/") + "\r\n");
    return data;
}

} // namespace

// Byte strings compared, both shown in hexadecimal when they differ.
#define COMPARE_BYTES(actual, expected)                                                            \
    QVERIFY2((actual) == (expected),                                                               \
             ((actual).toHex(' ') + " != " + (expected).toHex(' ')).constData())

class HostTextTest : public QObject {
    Q_OBJECT
private slots:
    void Strings_data() { Paths(); }
    void Strings();
    void Drops_data() { Paths(); }
    void Drops();
    void Fields_data() { Paths(); }
    void Fields();
    void SettingsPage_data() { Paths(); }
    void SettingsPage();
    void PastedLoneUnits();

private:
    static void Paths();
};

// Byte strings a host path may hold: UTF-8, and from "lone FF" on bytes that are not UTF-8,
// among them surrogates written in UTF-8 (WTF-8, CESU-8), which Qt would pair or replace.
void HostTextTest::Paths() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ASCII") << QByteArray("/tmp/a b/c.qbox");
    QTest::newRow("reserved in URLs") << QByteArray("/tmp/100% #1?;x=y&z.qbox");
    QTest::newRow("UTF-8") << QByteArray("/tmp/\xe6\x97\xa5\xe6\x9c\xac/\xc3\xa9\xf0\x9f\x98\x80");
    QTest::newRow("lone FF") << QByteArray("/tmp/a\xff");
    QTest::newRow("lone 80") << QByteArray("/tmp/\x80/x");
    QTest::newRow("WTF-8 ED A0 80") << QByteArray("/tmp/\xed\xa0\x80");
    QTest::newRow("WTF-8 ED BF BF") << QByteArray("/tmp/\xed\xbf\xbf");
    QTest::newRow("WTF-8 of an escape unit") << QByteArray("/tmp/\xed\xb2\x80");
    QTest::newRow("WTF-8 then escaped byte") << QByteArray("/tmp/\xed\xa0\x80\xb0");
    QTest::newRow("CESU-8 pair") << QByteArray("/tmp/\xed\xa0\xbd\xed\xb8\x80");
    QTest::newRow("high unit, escape unit") << QByteArray("/tmp/\xed\xa0\x80\xed\xb2\x80");
    QTest::newRow("overlong C0 AF") << QByteArray("/tmp/\xc0\xaf");
    QTest::newRow("cut at the end, 2 of 3") << QByteArray("/tmp/a\xe6\x97");
    QTest::newRow("cut at the end, 3 of 4") << QByteArray("/tmp/a\xf0\x9f\x98");
    QTest::newRow("cut at the end, 1 of 2") << QByteArray("/tmp/a\xc3");
    QTest::newRow("mix") << QByteArray("/tmp/\xe6\x97\xa5\xff\xed\xa0\x80\xb0\xc0\xaf"
                                       "z\xf0\x9f\x98\x80\xed\xa0\xbd\xed\xb8\x80\xed\xb2\x80\xe2");
}

void HostTextTest::Strings() {
    QFETCH(QByteArray, bytes);
    const std::wstring wide = Wide(bytes);
    const QString text = UI::CHostText::ToQString(wide);
    COMPARE_BYTES(Bytes(UI::CHostText::FromQString(text)), bytes);
    QVERIFY(UI::CHostText::FromQString(text) == wide);
    // The bytes straight to the same QString and back, as the file choosers take them.
    QCOMPARE(UI::CHostText::FromBytes(bytes), text);
    COMPARE_BYTES(UI::CHostText::ToBytes(text), bytes);
    // Shown, every byte is readable and none is U+FFFD.
    QVERIFY(!UI::CHostText::Display(wide).contains(QChar(0xFFFD)));
}

void HostTextTest::Drops() {
    QFETCH(QByteArray, bytes);
    const std::unique_ptr<QMimeData> data(DropOf(bytes));
    QCOMPARE(data->urls().size(), 1);
    COMPARE_BYTES(Bytes(UI::CHostText::FromUrl(data->urls().first())), bytes);
    // The main window's list of dropped files and the fields' first dropped path.
    const QStringList dropped = UI::DroppedFiles(data.get());
    QCOMPARE(dropped.size(), 1);
    COMPARE_BYTES(Bytes(UI::CHostText::FromQString(dropped.first())), bytes);
    COMPARE_BYTES(Bytes(UI::CHostText::FromQString(UI::FirstDroppedPath(data.get()))), bytes);

    // Dropped onto a field, then confirmed with OK: the check gets the bytes.
    std::wstring checked;
    UI::CExtractSelectFileDlg dialog(nullptr, [&](std::wstring& path) {
        checked = path;
        return true;
    });
    // Qt delivers a drop only to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog.FileField()->Edit(), &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dialog.FileField()->Edit(), &drop);
    dialog.OkButton()->click();
    COMPARE_BYTES(Bytes(checked), bytes);
}

void HostTextTest::Fields() {
    QFETCH(QByteArray, bytes);
    const std::wstring wide = Wide(bytes);
    // The container field as the wizard fills it from the command line, then OK.
    std::wstring checked;
    UI::CExtractSelectFileDlg file(nullptr, [&](std::wstring& path) {
        checked = path;
        return true;
    });
    file.FileField()->SetText(UI::CHostText::ToQString(wide));
    file.OkButton()->click();
    COMPARE_BYTES(Bytes(checked), bytes);

    // The output folder: what the check saw, and what the dialog hands to the driver.
    UI::CExtractSelectOutputPathDlg output(nullptr, [&](std::wstring& folder) {
        checked = folder;
        return true;
    });
    output.FolderField()->SetText(UI::CHostText::ToQString(wide));
    output.OkButton()->click();
    QCOMPARE(output.result(), int(QDialog::Accepted));
    COMPARE_BYTES(Bytes(checked), bytes);
    COMPARE_BYTES(Bytes(UI::CHostText::FromQString(output.Folder())), bytes);
}

void HostTextTest::SettingsPage() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    VRAX::PortableTivorn::CCorePaths paths;
    paths.settingFile = (dir.path() + QStringLiteral("/vraxtv.dat")).toStdWString();
    ::utility::CObjectRelease<VRAX::PortableTivorn::CCoreImpl*> core(
        VRAX::PortableTivorn::CCoreImpl::Create(paths));
    VRAX::PortableTivorn::CSetting setting;
    setting.extract.output.locationType = VRAX::COutputSetting::OUTPUT_LOCATION_FOLDER;
    setting.extract.output.path = Wide(bytes);
    core->ApplySetting(setting);

    // The stored folder shown in the page is not a change, and OK keeps it as it was.
    CSettingPortableTivornPropertySheet sheet(*core.Get());
    sheet.show();
    QVERIFY(!sheet.ApplyButton()->isEnabled());
    QVERIFY(!sheet.ExtractPage()->IsModified());
    sheet.accept();
    COMPARE_BYTES(Bytes(core->GetSetting().extract.output.path), bytes);
}

// Text pasted into a field may hold lone surrogates that no host bytes gave: each becomes a
// lone unit of the wide string, as a Windows name's, and not U+FFFD or a byte.
void HostTextTest::PastedLoneUnits() {
    const QString pasted = QStringLiteral("a") + QChar(0xDBFF) + QLatin1Char('b') + QChar(0xDE00);
    QVERIFY(UI::CHostText::FromQString(pasted) ==
            (std::wstring{L'a', wchar_t(0xDBFF), L'b', wchar_t(0xDE00)}));
    COMPARE_BYTES(UI::CHostText::ToBytes(pasted), QByteArray("a\xed\xaf\xbf"
                                                             "b\xed\xb8\x80"));
}

QTEST_MAIN(HostTextTest)
#include "HostTextTest.moc"
