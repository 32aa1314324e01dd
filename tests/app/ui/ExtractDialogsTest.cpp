// The extraction's input windows and wizard with the driver's checks behind them.
#include <filesystem>
#include <fstream>

#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "app/shell/CExtractInputCheck.h"
#include "app/shell/CVRAXPortableTivornExtractParam.h"
#include "app/ui/CHostText.h"
#include "app/ui/controls/CBalloonTip.h"
#include "app/ui/controls/CDropEditBrowseCtrl.h"
#include "app/ui/controls/CSystemIconComboBoxEx.h"
#include "app/ui/controls/TDropFilesCallBack.h"
#include "app/ui/dialogs/CDesktopExtractDialogs.h"
#include "app/ui/dialogs/CExtractInputDialogs.h"
#include "app/ui/dialogs/CExtractWizardSheet.h"
#include "app/utility/StringTable.h"
#include "library/crypto/rsa/CFactory.h"
#include "library/utility/StringConvert.h"
#include "tests/app/ui/support/UiTestSupport.h"
#include "tests/support/CKeyBlockWriter.h"

using namespace tivorn::test;
using namespace VRAX::PortableTivorn;

namespace {

// Loads a string-table entry and turns it into a QString, so the expected texts follow whatever
// the table holds rather than copies of it.
QString Str(unsigned id) {
    return QString::fromStdWString(LoadString(id));
}

// One RSA pair for the whole program (making keys is slow).
const std::pair<Bytes, Bytes>& KeyPair() {
    // A function-local static is set up once, on the first call. After that every call returns the
    // same pair: the public half goes into container key blocks and the private half into device
    // keys, which is what lets those keys open those containers.
    static const auto pair = [] {
        VRAXLibV3::utility::CObjectRelease<VRAXLibV3::EnDecrypt::Rsa::IKeyGenerator*> generator(
            VRAXLibV3::EnDecrypt::CFactory::NewRsaKeyGenerator());
        std::pair<Bytes, Bytes> keys;
        generator->GenerateKey(1024);
        generator->ExportPublicKey(keys.first);
        generator->ExportPrivateKey(keys.second);
        return keys;
    }();
    return pair;
}

// Every key built here carries the shared private key. The source decides the rest: only a USB
// source gets a mount path and a label, and any other source gets two empty strings.
VRAX::CDeviceKey KeyWithPin(const std::wstring& name, const std::wstring& pin, int source) {
    VRAX::CKey key;
    key.GetPrivateKey().Set(secure::STL::bytes(KeyPair().second.begin(), KeyPair().second.end()));
    key.GetProperty().name = name;
    key.GetProperty().pin.use = pin.empty() ? 0 : 1; // no PIN: the certificate unlocks alone
    // The passcode is stored even when it is empty; with use set to 0 it is not asked for.
    key.GetProperty().pin.passcode.Set(secure::STL::wstring(pin.c_str()));
    // A USB memory as the USB code reports it: mounted under its label.
    const bool usb = source == VRAX::CDeviceKey::DEVICEKEY_SOURCE_USB;
    // The PIN dialog lists this label before the key's name, as in "label - name", which the PIN
    // test expects for its second key.
    return VRAX::CDeviceKey(key, source, usb ? L"/media/user/MEMB - 佐藤 B" : L"",
                            usb ? L"MEMB - 佐藤 B" : L"");
}

// The edit of a window's field: the field itself or the edit of an edit-browse field.
QLineEdit* EditOf(QWidget* field) {
    // qobject_cast gives nullptr for other types, so a plain QLineEdit falls through to the second
    // cast. Any other widget yields nullptr, and Type then fails on it.
    if (auto* browse = qobject_cast<UI::CDropEditBrowseCtrl*>(field)) {
        return browse->Edit();
    }
    return qobject_cast<QLineEdit*>(field);
}

void Type(QWidget* field, const QString& text) {
    QLineEdit* edit = EditOf(field);
    // A QVERIFY inside a void helper returns only from Type. The failure is still recorded, but
    // the calling test carries on.
    QVERIFY(edit != nullptr);
    edit->setText(text);
}

// The balloon touches the field's lower or upper edge with its stem near the field's start.
bool StandsAt(const QWidget& balloon, QWidget* field) {
    // Global coordinates, since a balloon's geometry is that of a top-level window. Example: a
    // field at (100, 200), 300 by 24, gives at.bottom() = 223. A balloon below must then start at
    // y 224, and one above must end at y 199.
    const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
    const QRect shown = balloon.geometry();
    // QRect::bottom() is top + height - 1, hence the +1 on both sides. The next line asks the
    // balloon to span x 250 (the centre) no further left than that and to reach at least x 100.
    const bool touches = shown.top() == at.bottom() + 1 || shown.bottom() + 1 == at.top();
    return touches && shown.left() <= at.center().x() && shown.right() >= at.left();
}

// The balloon leaves the dialog's push buttons uncovered.
bool ButtonsUncovered(const QWidget& balloon, QWidget* dialog) {
    // Every QPushButton descendant is checked, but hidden ones are skipped, so a hidden button
    // under the balloon does not count.
    for (const QPushButton* button : dialog->findChildren<QPushButton*>()) {
        const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
        if (button->isVisible() && balloon.geometry().intersects(at)) {
            // The warning names the covered button in the log, which the bare false would not.
            qWarning() << "balloon covers" << button->text();
            return false;
        }
    }
    return true;
}

} // namespace

// QtTest runs these private slots in declaration order. Each _data slot feeds rows to the slot of
// the same name without the suffix.
class ExtractDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void FieldChecksShowTheirBalloon_data();
    void FieldChecksShowTheirBalloon();
    void PasswordDialogMessagesAndFocus();
    void NotAContainerIsReportedAndForgotten();
    void PinDialogListsCertificatesAndChecksThePin();
    void WizardPagesInOrderWithTheirButtons();
    void WizardSkipsTheFilePageForAnOpenedContainer();
    void WizardBackRunsThePasswordPageAgain();
    void DroppedFilesKeepTheFirst();
};

// Each row: which window, what goes into its field, the balloon expected at that field.
void ExtractDialogsTest::FieldChecksShowTheirBalloon_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("title");
    // An empty file field gives the no-container balloon.
    QTest::newRow("no container") << "file"
                                  << "" << Str(IDS_NO_CONTAINER);
    QTest::newRow("key file missing") << "keyfile"
                                      << "missing.key" << Str(IDS_KEY_FILE_EMPTY);
    // "." is resolved against the current folder set in the test, so it names an existing folder,
    // not a file.
    QTest::newRow("key file is a folder") << "keyfile"
                                          << "." << Str(IDS_KEY_FILE_EMPTY);
    // This file is created with zero bytes at the start of the test.
    QTest::newRow("key file of 0 bytes") << "keyfile"
                                         << "empty.key" << Str(IDS_KEY_FILE_EMPTY);
    // A relative path that resolves, under the test folder, to nothing.
    QTest::newRow("output folder missing") << "output"
                                           << "no/such/folder" << Str(IDS_NO_FOLDER);
    // The key used for this row needs "1234", so three digits fail the length check before any PIN
    // is tried.
    QTest::newRow("PIN of three digits") << "pin"
                                         << "123" << Str(IDS_PIN_FOUR_DIGITS);
}

void ExtractDialogsTest::FieldChecksShowTheirBalloon() {
    QFETCH(QString, window);
    QFETCH(QString, input);
    QFETCH(QString, title);
    CUiEnvironment env;
    // The temporary ofstream creates the file and closes it at once, leaving it 0 bytes long.
    std::ofstream(env.dir.Path() + "/empty.key").close();
    // Makes the relative inputs of the rows ("missing.key", ".", "empty.key", "no/such/folder")
    // resolve inside the test folder.
    QDir::setCurrent(QString::fromStdString(env.dir.Path()));
    VRAX::CExtractSetting settings;
    CVRAXPortableTivornExtractParam param(&settings, env.core.Get());
    param.sourcePath = env.Container(PasswordContainer(L"pw", {{L"a.txt", "a"}}));
    std::wstring message;
    // Open returns 1 on success; the dialogs are checked against an opened container.
    QCOMPARE(param.Open(message), 1);
    UI::CDesktopExtractDialogs dialogs;
    CExtractInputCheck check(param, dialogs, std::chrono::milliseconds(20));

    // probe only records what it sees, and the checks come after the run returns. A failed QVERIFY
    // inside probe would return early and skip the cancel click that ends the modal dialog.
    QString tip;
    bool atField = false;
    bool selected = false;
    bool focused = false;
    bool stayed = false;
    bool closedByTyping = false;
    bool uncovered = false;
    bool clickedThrough = false;
    // Order matters. Type, then OK raises the balloon. Then come the inspections, then End to
    // close it, then OK again to raise a fresh one for the click-through check. Cancel ends the
    // dialog so the Run call returns.
    const auto probe = [&](QWidget* dialog, QWidget* field) {
        Type(field, input);
        ClickButton(dialog, QStringLiteral("OK"));
        // The balloon still stands a second later, at its field.
        QTest::qWait(1000);
        tip = ShownBalloon();
        const UI::CBalloonTip* balloon = UI::CBalloonTip::Current();
        atField = balloon != nullptr && balloon->Field() == field && StandsAt(*balloon, field);
        uncovered = balloon != nullptr && ButtonsUncovered(*balloon, dialog);
        QLineEdit* edit = EditOf(field);
        // The whole text must be selected so the next keystroke replaces it. For the empty row
        // both sides are empty and the check holds trivially.
        selected = edit->selectedText() == edit->text();
        QWidget* focus = dialog->focusWidget();
        // isAncestorOf lets focus rest on the inner edit of an edit-browse field.
        focused = focus != nullptr && (field == focus || field->isAncestorOf(focus));
        stayed = dialog->isVisible();
        QTest::keyClick(edit, Qt::Key_End);
        closedByTyping = ShownBalloon().isEmpty();
        // A click on the balloon where it stands over the dialog goes through it to the
        // dialog, and closes it (one standing wholly outside has nothing beneath).
        ClickButton(dialog, QStringLiteral("OK"));
        QTest::qWait(50);
        // If no balloon is shown after the second OK, clickedThrough stays false and the test
        // fails.
        if (const UI::CBalloonTip* shown = UI::CBalloonTip::Current()) {
            // The part of the balloon over the dialog. It is empty when the balloon stands wholly
            // outside, and then only the dialog's own window is required.
            const QRect over = shown->geometry() & dialog->geometry();
            QWidget* under = over.isEmpty() ? dialog : ClickAt(over.center());
            // The widget hit must belong to the dialog's window. When the balloon overlapped the
            // dialog, the click must also have closed it.
            clickedThrough = under != nullptr && under->window() == dialog &&
                             (over.isEmpty() || ShownBalloon().isEmpty());
        }
        ClickButton(dialog, QStringLiteral("キャンセル"));
    };
    CModalScript script;
    bool result = true;
    if (window == "file") {
        script.Then("UI::CExtractSelectFileDlg", [&](QWidget* w) {
            probe(w, static_cast<UI::CExtractSelectFileDlg*>(w)->FileField());
        });
        // probe ends with Cancel, so every Run call and the unlock must come back false, as
        // checked below.
        result = dialogs.RunSelectFile([&](std::wstring& p) { return check.SelectFile(p); });
    } else if (window == "keyfile") {
        script.Then("UI::CExtractAuthPasswordDlg", [&](QWidget* w) {
            probe(w, static_cast<UI::CExtractAuthPasswordDlg*>(w)->KeyFileField());
        });
        result = dialogs.RunPassword(
            {}, {}, [&](const CExtractPasswordInput& in) { return check.Password(in); });
    } else if (window == "output") {
        script.Then("UI::CExtractSelectOutputPathDlg", [&](QWidget* w) {
            probe(w, static_cast<UI::CExtractSelectOutputPathDlg*>(w)->FolderField());
        });
        std::wstring folder;
        result =
            dialogs.RunOutputFolder([&](std::wstring& f) { return check.OutputFolder(f); }, folder);
    } else {
        // The driver's PIN check behind the PIN window: a certificate that needs a PIN.
        CContainerWriter writer;
        writer.keyBlocks.push_back(std::make_shared<CPublicKeyKeyBlockWriter>(KeyPair().first));
        writer.items.push_back(PasswordContainer(L"", {{L"a.txt", ""}}).items[0]);
        param.sourcePath = env.Container(writer, "pk.qbox");
        QCOMPARE(param.Open(message), 1);
        // A key with PIN "1234" makes the driver ask for a PIN, so the row's "123" reaches the PIN
        // check.
        env.keySource->keys.push_back(KeyWithPin(L"Alice", L"1234", 1));
        script.Then("UI::CExtractAuthPasscodeDlg", [&](QWidget* w) {
            probe(w, static_cast<UI::CExtractAuthPasscodeDlg*>(w)->PinEdit());
        });
        result = param.AuthenticateAutomatically(dialogs) ==
                 CVRAXPortableTivornExtractParam::AUTH_UNLOCKED;
    }
    QVERIFY(script.Done());
    QVERIFY(!result);
    // The balloon text must hold both the row's title and the prompt to enter it again.
    QVERIFY2(tip.contains(title), qPrintable(tip));
    QVERIFY2(tip.contains(QStringLiteral("もう一度入力してください")), qPrintable(tip));
    QVERIFY(atField);
    QVERIFY(selected);
    QVERIFY(focused);
    QVERIFY(stayed);
    QVERIFY(closedByTyping);
    QVERIFY(uncovered);
    QVERIFY(clickedThrough);
}

void ExtractDialogsTest::PasswordDialogMessagesAndFocus() {
    CUiEnvironment env;
    VRAX::CExtractSetting settings;
    CVRAXPortableTivornExtractParam param(&settings, env.core.Get());
    // The third argument is the comment the comment button later shows in an information box.
    param.sourcePath =
        env.Container(PasswordContainer(L"right", {{L"a.txt", "a"}}, L"届いたファイルです"));
    std::wstring message;
    QCOMPARE(param.Open(message), 1);
    UI::CDesktopExtractDialogs dialogs;
    CExtractInputCheck check(param, dialogs);
    CModalScript script;
    UI::CExtractAuthPasswordDlg* dialog = nullptr;
    bool passwordFocusedAfterEmpty = false;
    bool passwordFocusedAfterWrong = false;
    script.Then("UI::CExtractAuthPasswordDlg", [&](QWidget* w) {
        dialog = static_cast<UI::CExtractAuthPasswordDlg*>(w);
        // Enabled because a non-empty comment is passed to RunPassword below.
        QVERIFY(dialog->CommentButton()->isEnabled());
        dialog->CommentButton()->click(); // the comment in an information box
        ClickButton(dialog, "OK");        // nothing typed
        passwordFocusedAfterEmpty = dialog->focusWidget() == dialog->PasswordEdit();
        // A wrong password raises the wrong-password box and keeps the dialog open.
        QTest::keyClicks(dialog->PasswordEdit(), "wrong");
        ClickButton(dialog, "OK");
        // Focus returns to the password edit with the wrong text selected, so typing replaces it.
        passwordFocusedAfterWrong = dialog->focusWidget() == dialog->PasswordEdit() &&
                                    dialog->PasswordEdit()->selectedText() == "wrong";
        // setText replaces "wrong" outright; keyClicks would append to it.
        dialog->PasswordEdit()->setText("right");
        ClickButton(dialog, "OK");
    });
    // Three boxes in order: the comment, the empty input and the wrong password, each one
    // accepted.
    for (int i = 0; i < 3; ++i) {
        script.Then("QMessageBox", [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
    }
    QVERIFY(dialogs.RunPassword({L"届いたファイルです"}, {}, [&](const CExtractPasswordInput& in) {
        return check.Password(in);
    }));
    // seen records each window's class and, for message boxes, a colon and the box's text.
    QCOMPARE(script.seen,
             (QStringList{"UI::CExtractAuthPasswordDlg", "QMessageBox:届いたファイルです",
                          "QMessageBox:" + Str(IDS_NO_SECRET),
                          "QMessageBox:" + Str(IDS_WRONG_PASSWORD)}));
    QVERIFY(passwordFocusedAfterEmpty);
    QVERIFY(passwordFocusedAfterWrong);

    // Without a comment the button stays disabled.
    UI::CExtractAuthPasswordDlg plain(nullptr, L"",
                                      [](const CExtractPasswordInput&) { return true; });
    // With an empty comment the button has nothing to show.
    QVERIFY(!plain.CommentButton()->isEnabled());
}

void ExtractDialogsTest::NotAContainerIsReportedAndForgotten() {
    CUiEnvironment env;
    VRAX::CExtractSetting settings;
    CVRAXPortableTivornExtractParam param(&settings, env.core.Get());
    // Five plain bytes, which cannot be read as a container.
    const std::string path = env.dir.Write("plain.txt", Bytes{'h', 'e', 'l', 'l', 'o'});
    UI::CDesktopExtractDialogs dialogs;
    CExtractInputCheck check(param, dialogs);
    CModalScript script;
    script.Then("UI::CExtractSelectFileDlg", [&](QWidget* w) {
        Type(static_cast<UI::CExtractSelectFileDlg*>(w)->FileField(), QString::fromStdString(path));
        ClickButton(w, "OK");
        // A failed OK leaves the dialog open; only Cancel ends it, after the message box has been
        // accepted.
        ClickButton(w, "キャンセル");
    });
    script.Then("QMessageBox", [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
    QVERIFY(!dialogs.RunSelectFile([&](std::wstring& p) { return check.SelectFile(p); }));
    // value(1) gives an empty string when the entry is missing, so a missing box fails the compare
    // instead of reading out of range.
    QCOMPARE(script.seen.value(1),
             "QMessageBox:" + Str(IDS_NOT_CONTAINER) + "\n\n" + QString::fromStdString(path));
    // The rejected file is dropped from the parameters, so no later step works on it.
    QVERIFY(param.sourcePath.empty());
    QCOMPARE(param.opened, 0);
}

void ExtractDialogsTest::PinDialogListsCertificatesAndChecksThePin() {
    CUiEnvironment env;
    CContainerWriter writer;
    writer.keyBlocks.push_back(std::make_shared<CPublicKeyKeyBlockWriter>(KeyPair().first));
    writer.items.push_back(PasswordContainer(L"", {{L"a.txt", ""}}).items[0]);
    VRAX::CExtractSetting settings;
    CVRAXPortableTivornExtractParam param(&settings, env.core.Get());
    param.sourcePath = env.Container(writer);
    std::wstring message;
    QCOMPARE(param.Open(message), 1);
    // Two keys with different sources and PINs. The list shows them in this order, with index 1
    // the key whose PIN is "5678".
    env.keySource->keys.push_back(KeyWithPin(L"Alice", L"1234", 1));
    env.keySource->keys.push_back(KeyWithPin(L"Bob", L"5678", 2));
    UI::CDesktopExtractDialogs dialogs;
    CModalScript script;
    QStringList items;
    QString typed;
    int promptGap = -1;
    QString pinLabel;
    script.Then("UI::CExtractAuthPasscodeDlg", [&](QWidget* w) {
        auto* dialog = static_cast<UI::CExtractAuthPasscodeDlg*>(w);
        // The prompt's two lines stand apart; the PIN field has a label of its own.
        QRect first;
        QRect second;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text() == QStringLiteral("宛先指定ロックを解除するには暗証番号が必要です")) {
                first = label->geometry();
            } else if (label->text() == QStringLiteral("暗証番号を入力してください")) {
                second = label->geometry();
            } else if (label->buddy() == dialog->PinEdit()) {
                pinLabel = label->text();
            }
        }
        // Pixel rows between the two lines; -1 when either label is missing. Example: first bottom
        // 40 and second top 43 give 43 - 40 - 1 = 2.
        promptGap = first.isValid() && second.isValid() ? second.top() - first.bottom() - 1 : -1;
        for (int i = 0; i < dialog->KeyList()->count(); ++i) {
            items << dialog->KeyList()->itemText(i);
            QVERIFY(!dialog->KeyList()->itemIcon(i).isNull());
        }
        // Typed letters are refused and at most four characters are taken.
        QTest::keyClicks(dialog->PinEdit(), "1a2b34567");
        // Expected "1234": the letters are refused and "567" is cut beyond four characters.
        typed = dialog->PinEdit()->text();
        // A pasted letter is taken and fails as a wrong PIN.
        dialog->PinEdit()->setText("12a4");
        // OK with "12a4" raises the wrong-PIN box, the second entry in seen, and the dialog stays
        // open.
        ClickButton(dialog, "OK");
        // Index 1 selects the second key, whose PIN the next OK supplies.
        dialog->KeyList()->setCurrentIndex(1);
        dialog->PinEdit()->setText("5678");
        ClickButton(dialog, "OK");
    });
    script.Then("QMessageBox", [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
    QCOMPARE(param.AuthenticateAutomatically(dialogs),
             int(CVRAXPortableTivornExtractParam::AUTH_UNLOCKED));
    QCOMPARE(typed, QStringLiteral("1234"));
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0], QStringLiteral("このPC - Alice"));
    QCOMPARE(items[1], QStringLiteral("MEMB - 佐藤 B - Bob"));
    QCOMPARE(script.seen.value(1), "QMessageBox:" + Str(IDS_WRONG_PIN));
    QVERIFY2(promptGap >= 2, qPrintable(QString::number(promptGap)));
    QCOMPARE(pinLabel, QStringLiteral("暗証番号(&P):"));
}

void ExtractDialogsTest::WizardPagesInOrderWithTheirButtons() {
    CUiEnvironment env;
    // The output folder exists, so the finish step has nothing to create.
    const std::string out = env.Folder("out");
    VRAX::CExtractSetting settings;
    CVRAXPortableTivornExtractParam param(&settings, env.core.Get());
    const std::wstring container = env.Container(PasswordContainer(L"pw", {{L"a.txt", "a"}}));
    UI::CDesktopExtractDialogs dialogs;
    CModalScript script;
    QStringList pages;
    script.Then("UI::CExtractWizardSheet", [&](QWidget* w) {
        auto* wizard = static_cast<UI::CExtractWizardSheet*>(w);
        QCOMPARE(wizard->windowTitle(), QStringLiteral("復号化"));
        QCOMPARE(wizard->buttonText(QWizard::FinishButton), QStringLiteral("作成"));
        // A button counts only if it is both visible and enabled.
        const auto visible = [&](QWizard::WizardButton which) {
            return wizard->button(which)->isVisible() && wizard->button(which)->isEnabled();
        };
        const auto page = [&] {
            // One entry per page: the page id followed by B, N or F for each usable button. "1BN"
            // means page 1 with Back and Next.
            pages << QString::number(wizard->currentId()) +
                         (visible(QWizard::BackButton) ? "B" : "") +
                         (visible(QWizard::NextButton) ? "N" : "") +
                         (visible(QWizard::FinishButton) ? "F" : "");
        };
        page();
        auto* file = static_cast<UI::CExtractWizardSelectFilePage*>(wizard->currentPage());
        // Next with the file field empty is refused and the wizard stays on page 0.
        wizard->next(); // empty field: the page stays
        QCOMPARE(wizard->currentId(), 0);
        file->FileField()->SetText(QString::fromStdWString(container));
        wizard->next();
        QTest::qWait(50); // the automatic unlock runs once the page is shown
        page();
        // "pw" is the password the container was written with.
        wizard->PasswordPage()->PasswordEdit()->setText("pw");
        wizard->next();
        page();
        auto* options = static_cast<UI::CExtractWizardOptionPage*>(wizard->currentPage());
        // The default state of the four option boxes. Unchecking box 0 below disables box 1 and
        // enables box 3.
        QVERIFY(options->Box(0)->isChecked() && options->Box(1)->isChecked() &&
                options->Box(2)->isChecked() && !options->Box(3)->isChecked());
        options->Box(0)->setChecked(false);
        QVERIFY(!options->Box(1)->isEnabled());
        QVERIFY(options->Box(3)->isEnabled());
        wizard->next();
        page();
        auto* output = static_cast<UI::CExtractWizardOutputPage*>(wizard->currentPage());
        // The trailing slash is dropped, since the stored folder is compared against out without
        // it.
        output->FolderField()->SetText(QString::fromStdString(out + "/"));
        wizard->button(QWizard::FinishButton)->click();
    });
    CExtractInputCheck steps(param, dialogs);
    QVERIFY(dialogs.RunWizard(steps));
    // Back first appears on page 1, and Finish replaces Next only on the last page.
    QCOMPARE(pages, (QStringList{"0N", "1BN", "2BN", "3BF"}));
    QCOMPARE(param.outputFolder, CUiEnvironment::Wide(out));
    // Unchecking box 0 leaves automatic folder creation off while the overwrite question stays on.
    QCOMPARE(param.options.autoCreateFolder, VRAX::SETTING_OFF);
    QCOMPARE(param.options.askOverwrite, VRAX::SETTING_ON);
}

void ExtractDialogsTest::WizardSkipsTheFilePageForAnOpenedContainer() {
    CUiEnvironment env;
    VRAX::CExtractSetting settings;
    CVRAXPortableTivornExtractParam param(&settings, env.core.Get());
    param.sourcePath = env.Container(PasswordContainer(L"pw", {{L"a.txt", "a"}}));
    std::wstring message;
    // The container is already open before the wizard is built, which is what makes it begin past
    // the file page.
    QCOMPARE(param.Open(message), 1);
    UI::CDesktopExtractDialogs dialogs;
    CExtractInputCheck steps(param, dialogs);
    UI::CExtractWizardSheet wizard(nullptr, steps);
    wizard.show();
    QCOMPARE(wizard.currentId(), int(UI::CExtractWizardSheet::PAGE_PASSWORD));
    // Back may be either hidden or disabled; there is no earlier page to return to.
    QVERIFY(!wizard.button(QWizard::BackButton)->isVisible() ||
            !wizard.button(QWizard::BackButton)->isEnabled());
}

// Back to the password page activates it again: a certificate that still unlocks moves on at
// once; without one the page stays, and Next with both fields empty is refused (5538).
void ExtractDialogsTest::WizardBackRunsThePasswordPageAgain() {
    CUiEnvironment env;
    CContainerWriter writer;
    writer.keyBlocks.push_back(std::make_shared<CPublicKeyKeyBlockWriter>(KeyPair().first));
    writer.items.push_back(PasswordContainer(L"", {{L"a.txt", ""}}).items[0]);
    const std::wstring container = env.Container(writer);
    // An empty PIN sets pin.use to 0, so this key unlocks without a dialog.
    env.keySource->keys.push_back(KeyWithPin(L"Alice", L"", 1));
    VRAX::CExtractSetting settings;
    CVRAXPortableTivornExtractParam param(&settings, env.core.Get());
    UI::CDesktopExtractDialogs dialogs;
    CExtractInputCheck steps(param, dialogs);
    UI::CExtractWizardSheet wizard(nullptr, steps);
    wizard.show();
    auto* file = static_cast<UI::CExtractWizardSelectFilePage*>(wizard.currentPage());
    file->FileField()->SetText(QString::fromStdWString(container));
    wizard.next();
    // QTRY_COMPARE polls, because the automatic unlock runs after the password page is shown and
    // moves on by itself.
    QTRY_COMPARE(wizard.currentId(), int(UI::CExtractWizardSheet::PAGE_OPTION));
    wizard.back();
    QTest::qWait(50);
    // Back reached the password page, which unlocked again and moved straight forward.
    QCOMPARE(wizard.currentId(), int(UI::CExtractWizardSheet::PAGE_OPTION));

    // With no keys left, the next visit to the password page cannot unlock by itself.
    env.keySource->keys.clear();
    wizard.back();
    QTest::qWait(50);
    QCOMPARE(wizard.currentId(), int(UI::CExtractWizardSheet::PAGE_PASSWORD));
    CModalScript script;
    script.Then("QMessageBox", [](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
    // Both fields are empty, so Next raises the no-secret box and the page stays.
    wizard.next();
    QVERIFY(script.Done());
    QCOMPARE(script.seen.value(0), "QMessageBox:" + Str(IDS_NO_SECRET));
    QCOMPARE(wizard.currentId(), int(UI::CExtractWizardSheet::PAGE_PASSWORD));
}

void ExtractDialogsTest::DroppedFilesKeepTheFirst() {
    // What the fields and the file page take from a drop of several files: the first local one.
    QMimeData data;
    // The https URL is not local and is passed over; of the local files, the first one wins.
    data.setUrls({QUrl(QStringLiteral("https://example.com/x.qbox")),
                  QUrl::fromLocalFile("/tmp/first.qbox"), QUrl::fromLocalFile("/tmp/second.qbox")});
    QCOMPARE(UI::FirstDroppedPath(&data), QStringLiteral("/tmp/first.qbox"));
    QMimeData text;
    text.setText(QStringLiteral("/tmp/typed.qbox"));
    // Plain text carries no URLs, so nothing counts as dropped.
    QVERIFY(UI::FirstDroppedPath(&text).isEmpty());
    // "*.*" lists files without an extension too; the descriptions stay as written.
    QCOMPARE(UI::CDropEditBrowseCtrl::NameFilters(Str(IDS_FILTER_CONTAINER)),
             (QStringList{"Quelbox3(*.qbox) (*.qbox)", "すべてのファイル(*.*) (*)"}));

    // A dropped file whose name is not UTF-8 keeps its bytes (the file manager sends them
    // percent-escaped), where Qt's own conversion would give U+FFFD.
    QMimeData latin1;
    // The escapes are raw bytes that are not valid UTF-8.
    latin1.setUrls({QUrl::fromEncoded("file:///tmp/%E9t%E9/c%FF.qbox")});
    const QStringList dropped = UI::DroppedFiles(&latin1);
    QCOMPARE(dropped.size(), 1);
    // The path taken through DroppedFiles, FromQString and ToUtf8 must give back exactly the
    // escaped bytes.
    QCOMPARE(VRAXLibV3::utility::ToUtf8(UI::CHostText::FromQString(dropped[0])),
             std::string("/tmp/\xe9t\xe9/c\xff.qbox"));
    QCOMPARE(VRAXLibV3::utility::ToUtf8(UI::CHostText::FromQString(UI::FirstDroppedPath(&latin1))),
             std::string("/tmp/\xe9t\xe9/c\xff.qbox"));
    // For display, each byte that is not UTF-8 is written as a backslash, an x and two hex digits.
    QCOMPARE(UI::CHostText::Display(UI::CHostText::FromQString(dropped[0])),
             QStringLiteral("/tmp/\\xe9t\\xe9/c\\xff.qbox"));
}

// Creates the application object and runs the slots in order; the moc file provides the
// meta-object the slots need.
QTEST_MAIN(ExtractDialogsTest)
#include "ExtractDialogsTest.moc"
