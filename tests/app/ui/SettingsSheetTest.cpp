/*
 * Drives the settings property sheet, its colour picker and the password prompt through real
 * widgets, over a core whose settings file lives in a temporary folder. Each test builds a
 * CFixture, which creates the core and applies a starting CSetting. It then opens a dialog on that
 * core, edits controls, presses OK or Apply and reads back what the core holds. CMessageCatcher
 * answers the modal message boxes that accept() opens, so a failed save or a wrong password does
 * not stall the run. The balloon checks use the UiTestSupport helpers to read the shown balloon
 * and to click at global points.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <functional>

#include "app/core/CCoreImpl.h"
#include "app/ui/controls/CBalloonTip.h"
#include "app/ui/settings/CColorButton.h"
#include "app/ui/settings/CColorTable.h"
#include "app/ui/settings/CSelectColorDialog.h"
#include "app/ui/settings/CSettingAuthDialog.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheet.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheetExtractPage.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheetPasswordPage.h"
#include "tests/app/ui/support/UiTestSupport.h"

using namespace VRAX::PortableTivorn;
using Sheet = CSettingPortableTivornPropertySheet;

namespace {

// Answers the next message boxes the code under test opens, remembering what they said.
class CMessageCatcher : public QObject {
public:
    // Polls instead of waiting for a signal because a modal box runs its own exec() loop; the
    // timer still fires inside that nested loop, so each box is read and accepted shortly after it
    // opens.
    CMessageCatcher() {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // Only a QMessageBox counts: any other modal widget stays open and nothing is recorded
            // for it.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                icons << box->icon();
                box->accept();
            }
        });
        m_timer.start(10);
    }
    // texts and icons grow together, one entry per answered box, so index k of both describes the
    // same box.
    QStringList texts;
    QList<QMessageBox::Icon> icons;

private:
    QTimer m_timer;
};

// Counts OnApply calls, so a test can tell whether the core told its listeners about a stored
// setting.
class CCountingListener : public ISettingListener {
public:
    void OnApply() override { ++calls; }
    int calls = 0;
};

// A core over a settings file in a temporary folder, with the given settings saved.
struct CFixture {
    // With no edit function, the default CSetting is applied unchanged. Because dir is declared
    // before core, the core is destroyed before the temporary folder is removed.
    explicit CFixture(const std::function<void(CSetting&)>& edit = {}) {
        CCorePaths paths;
        paths.settingFile = (dir.path() + QStringLiteral("/vraxtv.dat")).toStdWString();
        core.Reset(CCoreImpl::Create(paths));
        CSetting setting;
        if (edit) {
            edit(setting);
        }
        // The applied setting becomes the stored baseline the sheet opens with, which is why Apply
        // starts disabled in ApplyButtonFollowsChanges.
        core->ApplySetting(setting);
    }
    std::wstring File() const { return core->GetSettingFilePath(); }
    QTemporaryDir dir;
    ::utility::CObjectRelease<CCoreImpl*> core;
};

// Turns the password on with the given password and comment, the starting state for cases that
// begin with a stored password.
void SetPassword(CSetting& s, const wchar_t* password, const wchar_t* comment) {
    s.password.SetUsePassword(VRAX::SETTING_ON);
    s.password.SetPassword(secure::STL::wstring(password));
    s.password.SetComment(comment);
}

// Reads the stored password out through GetPassword, so a test can check that it is empty without
// a candidate to compare.
secure::STL::wstring StoredPassword(const CSetting& s) {
    secure::STL::wstring password;
    s.password.GetPassword(password);
    return password;
}

} // namespace

class SettingsSheetTest : public QObject {
    Q_OBJECT
private slots:
    void EdgeCases();
    void RadioMapping();
    void ApplyButtonFollowsChanges();
    void EnableRules();
    void ColorPicker();
    void PasswordPrompt();
};

// What OK stores, or why it refuses, for the cases that matter.
void SettingsSheetTest::EdgeCases() {
    // One row per OK scenario. stored is applied before the sheet opens (empty means defaults),
    // and edit runs on the open sheet. closes says whether OK both hides the sheet and writes the
    // file, and check runs on what the core loads afterwards.
    struct CCase {
        const char* name;
        std::function<void(CSetting&)> stored;
        std::function<void(Sheet&)> edit;
        bool closes;
        QString balloon; // empty: none
        std::function<void(const CSetting&)> check;
    };
    const QString emptyBalloon =
        QStringLiteral("パスワードを入力してください\nパスワードは必ず入力してください");
    const QString mismatchBalloon =
        QStringLiteral("確認パスワードが一致しません\nもう一度入力してください");
    const std::vector<CCase> cases = {
        {"password switched on but empty",
         {},
         [](Sheet& s) {
             // Moving off the first tab lets the refusal check below show the sheet switching back
             // to tab 0, where the password fields sit.
             s.Tabs()->setCurrentIndex(1);
             s.PasswordPage()->UsePassword()->setChecked(true);
         },
         false,
         emptyBalloon,
         [](const CSetting& c) { QCOMPARE(c.password.GetUsePassword(), VRAX::SETTING_OFF); }},
        {"confirmation differs",
         {},
         [](Sheet& s) {
             s.PasswordPage()->UsePassword()->setChecked(true);
             s.PasswordPage()->Password()->setText(QStringLiteral("abc"));
             s.PasswordPage()->Confirmation()->setText(QStringLiteral("abd"));
         },
         false,
         mismatchBalloon,
         [](const CSetting& c) { QCOMPARE(c.password.GetUsePassword(), VRAX::SETTING_OFF); }},
        {"password and comment stored",
         {},
         [](Sheet& s) {
             s.PasswordPage()->UsePassword()->setChecked(true);
             s.PasswordPage()->Password()->setText(QStringLiteral("合言葉"));
             s.PasswordPage()->Confirmation()->setText(QStringLiteral("合言葉"));
             s.PasswordPage()->Comment()->setText(QStringLiteral("いつもの"));
         },
         true,
         {},
         [](const CSetting& c) {
             QCOMPARE(c.password.GetUsePassword(), VRAX::SETTING_ON);
             QVERIFY(c.password.ComparePassword(secure::STL::wstring(L"合言葉")));
             QVERIFY(c.password.GetComment() == std::wstring(L"いつもの"));
         }},
        {"check box cleared: empty password and comment",
         [](CSetting& s) { SetPassword(s, L"old", L"reminder"); },
         [](Sheet& s) { s.PasswordPage()->UsePassword()->setChecked(false); },
         true,
         {},
         [](const CSetting& c) {
             // Clearing the box must erase the old password and comment stored by this case, not
             // merely turn the password off.
             QCOMPARE(c.password.GetUsePassword(), VRAX::SETTING_OFF);
             QVERIFY(StoredPassword(c).empty());
             QVERIFY(c.password.GetComment() == std::wstring());
         }},
        {"empty path with the first radio: the desktop",
         [](CSetting& s) {
             // A source location with a path is stored; selecting radio 0 with an empty path must
             // then store the folder type and an empty path.
             s.extract.output.locationType = VRAX::COutputSetting::OUTPUT_LOCATION_SOURCE;
             s.extract.output.path = L"/data";
         },
         [](Sheet& s) {
             s.ExtractPage()->Radio(0)->setChecked(true);
             s.ExtractPage()->Path()->clear();
         },
         true,
         {},
         [](const CSetting& c) {
             QCOMPARE(c.extract.output.locationType, VRAX::COutputSetting::OUTPUT_LOCATION_FOLDER);
             QVERIFY(c.extract.output.path == std::wstring());
         }},
        {"OK without changes keeps every value",
         [](CSetting& s) {
             // Values from the password, extract and colour sections are stored, so a control that
             // reads or writes any of them wrongly changes what comes back.
             SetPassword(s, L"pw", L"c");
             s.extract.output.locationType = VRAX::COutputSetting::OUTPUT_LOCATION_APPLICATION;
             s.extract.option.askOverwrite = VRAX::SETTING_OFF;
             s.color.mainButton = 0x123456;
         },
         [](Sheet&) {},
         true,
         {},
         [](const CSetting& c) {
             QVERIFY(c.password.ComparePassword(secure::STL::wstring(L"pw")));
             QVERIFY(c.password.GetComment() == std::wstring(L"c"));
             QCOMPARE(c.extract.output.locationType,
                      VRAX::COutputSetting::OUTPUT_LOCATION_APPLICATION);
             QCOMPARE(c.extract.option.askOverwrite, 0);
             QCOMPARE(c.color.mainButton, 0x123456u);
         }},
    };
    for (const CCase& c : cases) {
        qInfo() << c.name;
        CFixture fixture(c.stored);
        std::filesystem::remove(fixture.File()); // OK must write the file again
        Sheet sheet(*fixture.core.Get());
        sheet.show();
        // Waiting for activation matters for the focus checks below: hasFocus only holds for the
        // focus widget of the active window.
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        c.edit(sheet);
        // Calls the sheet's OK path directly rather than clicking a button.
        sheet.accept();
        QCOMPARE(sheet.isVisible(), !c.closes);
        // With the file removed above, its existence now tells whether OK saved: refused cases
        // leave no file, and accepted ones write it again.
        QCOMPARE(std::filesystem::exists(fixture.File()), c.closes);
        QCOMPARE(tivorn::test::ShownBalloon(), c.balloon);
        if (!c.balloon.isEmpty()) {
            // Both refused cases expect tab 0, including the first, which had moved to tab 1
            // before OK.
            QCOMPARE(sheet.Tabs()->currentIndex(), 0);
            QLineEdit* password = sheet.PasswordPage()->Password();
            QVERIFY(password->hasFocus());
            // Typing replaces the refused password instead of adding to it.
            QCOMPARE(password->selectedText(), password->text());
            QTest::qWait(50);
            QTest::keyClicks(password, "x");
            QCOMPARE(password->text(), QStringLiteral("x"));
            QCOMPARE(tivorn::test::ShownBalloon(), QString());
            // Refused again: the balloon leaves the confirmation field and the sheet's
            // buttons in sight, and a click on the confirmation field closes it and puts
            // the caret there, so that typing no longer replaces the password.
            QLineEdit* confirmation = sheet.PasswordPage()->Confirmation();
            // The password is now "x" and the confirmation "abd", so both refused cases hit the
            // mismatch refusal this time.
            confirmation->setText(QStringLiteral("abd"));
            sheet.accept();
            const UI::CBalloonTip* balloon = UI::CBalloonTip::Current();
            QVERIFY(balloon != nullptr);
            // Every push button of the sheet and the confirmation field must stay clear of the
            // balloon; hidden widgets pass the check below without any test of their position.
            QList<QWidget*> kept{confirmation};
            for (QPushButton* button : sheet.findChildren<QPushButton*>()) {
                kept << button;
            }
            for (QWidget* widget : kept) {
                // Built in global coordinates so that it can be compared with the balloon's
                // geometry.
                const QRect at(widget->mapToGlobal(QPoint(0, 0)), widget->size());
                QVERIFY2(!widget->isVisible() || !balloon->geometry().intersects(at),
                         qPrintable(widget->objectName()));
            }
            QTest::qWait(50);
            const QPoint middle = confirmation->mapToGlobal(confirmation->rect().center());
            QCOMPARE(tivorn::test::ClickAt(middle), confirmation);
            QCOMPARE(tivorn::test::ShownBalloon(), QString());
            QVERIFY(confirmation->hasFocus());
            // Keys go to whatever has focus, so "y" ending up in the confirmation shows the caret
            // moved: the password stays "x" and the confirmation becomes "abdy".
            QTest::keyClicks(QApplication::focusWidget(), "y");
            QCOMPARE(password->text(), QStringLiteral("x"));
            QCOMPARE(confirmation->text(), QStringLiteral("abdy"));
        }
        // What a fresh start reads back.
        fixture.core->LoadSetting(0);
        c.check(fixture.core->GetSetting());
    }

    // A save that fails: the message, and the sheet stays open for another try.
    CFixture fixture;
    // A directory at the settings file's path makes writing the file fail, which sends OK down its
    // error path.
    std::filesystem::remove(fixture.File());
    std::filesystem::create_directory(fixture.File());
    CCountingListener listener;
    // The listener proves that a failed save notifies nobody: calls must stay 0.
    fixture.core->AddSettingListener(&listener);
    Sheet sheet(*fixture.core.Get());
    sheet.show();
    sheet.ExtractPage()->Radio(2)->setChecked(true);
    // Created just before accept(), so its timer is already running when the error box opens
    // inside that call.
    CMessageCatcher catcher;
    sheet.accept();
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("設定を保存できませんでした")});
    QCOMPARE(catcher.icons.value(0), QMessageBox::Critical);
    QVERIFY(sheet.isVisible());
    QVERIFY(!sheet.WasSaved());
    QCOMPARE(listener.calls, 0);
    fixture.core->RemoveSettingListener(&listener);
}

// Each location type shows its radio, and each radio stores its type.
void SettingsSheetTest::RadioMapping() {
    using Page = CSettingPortableTivornPropertySheetExtractPage;
    // Indexed by the stored type's number. Index 0 holds -1 and is never read, because the loop
    // starts at 1. For example, type 2 must show radio 2 and type 3 radio 1.
    const int positionOfType[] = {-1, 0, 2, 1, 3}; // by type 1..4
    for (int type = 1; type <= 4; ++type) {
        CFixture fixture([type](CSetting& s) {
            s.extract.output.locationType =
                static_cast<VRAX::COutputSetting::OUTPUT_LOCATION>(type);
        });
        Sheet sheet(*fixture.core.Get());
        QVERIFY(sheet.ExtractPage()->Radio(positionOfType[type])->isChecked());
    }
    using Output = VRAX::COutputSetting;
    // The reverse direction, by radio position and named by enumerator: position 2 must store the
    // ask type.
    const Output::OUTPUT_LOCATION typeOfPosition[] = {
        Output::OUTPUT_LOCATION_FOLDER, Output::OUTPUT_LOCATION_SOURCE, Output::OUTPUT_LOCATION_ASK,
        Output::OUTPUT_LOCATION_APPLICATION};
    for (int position = 0; position < 4; ++position) {
        // Every fixture stores the application type, so at position 3 the radio is already checked
        // and the test confirms that OK keeps it.
        CFixture fixture([](CSetting& s) {
            s.extract.output.locationType = VRAX::COutputSetting::OUTPUT_LOCATION_APPLICATION;
        });
        Sheet sheet(*fixture.core.Get());
        sheet.ExtractPage()->Radio(position)->setChecked(true);
        sheet.accept();
        QCOMPARE(fixture.core->GetSetting().extract.output.locationType, typeOfPosition[position]);
    }
    // 0 lies outside the tested types 1 to 4, and PositionOfType maps it to radio 0.
    QCOMPARE(Page::PositionOfType(static_cast<Output::OUTPUT_LOCATION>(0)),
             0); // any other value: the first radio
}

// 適用 is enabled exactly while something differs from what is stored, and a successful 適用
// tells the listeners and leaves the sheet open.
void SettingsSheetTest::ApplyButtonFollowsChanges() {
    // A stored password "pw" with an empty comment is the baseline every step is compared against.
    CFixture fixture([](CSetting& s) { SetPassword(s, L"pw", L""); });
    CCountingListener listener;
    fixture.core->AddSettingListener(&listener);
    Sheet sheet(*fixture.core.Get());
    sheet.show();
    auto* page = sheet.PasswordPage();
    QPushButton* apply = sheet.ApplyButton();

    struct CStep {
        const char* name;
        std::function<void()> act;
        bool enabled;
    };
    // Steps run in order on one sheet, each from the state the previous left. "password back" only
    // sets the confirmation because the step before already put "pw" in the password field.
    // "colour back" disables Apply because the stored colour is DEFAULT_MAIN_BUTTON.
    const std::vector<CStep> steps = {
        {"opened", [] {}, false},
        {"comment typed", [&] { page->Comment()->setText(QStringLiteral("x")); }, true},
        {"comment back", [&] { page->Comment()->clear(); }, false},
        {"password differs",
         [&] {
             page->Password()->setText(QStringLiteral("pw2"));
             page->Confirmation()->setText(QStringLiteral("pw2"));
         },
         true},
        {"confirmation alone differs",
         [&] {
             // Password equal to the stored one but the confirmation different: Apply must still
             // be enabled, so a differing confirmation alone counts as a change.
             page->Password()->setText(QStringLiteral("pw"));
             page->Confirmation()->setText(QStringLiteral("p"));
         },
         true},
        {"password back", [&] { page->Confirmation()->setText(QStringLiteral("pw")); }, false},
        {"colour", [&] { page->SetColor(UI::CColorTable::At(7)); }, true},
        {"colour back", [&] { page->SetColor(VRAX::CColorSetting::DEFAULT_MAIN_BUTTON); }, false},
        {"check box", [&] { sheet.ExtractPage()->Option(2)->setChecked(false); }, true},
        {"applied", [&] { apply->click(); }, false},
        {"check box back", [&] { sheet.ExtractPage()->Option(2)->setChecked(true); }, true},
    };
    for (const CStep& step : steps) {
        step.act();
        QVERIFY2(apply->isEnabled() == step.enabled, step.name);
    }
    QVERIFY(sheet.isVisible());
    QVERIFY(sheet.WasSaved());
    QCOMPARE(listener.calls, 1);
    // Reads 0 because the core keeps the applied unchecked option; the later re-check, which
    // enables Apply again, was never applied.
    QCOMPARE(fixture.core->GetSetting().extract.option.askOverwrite, 0);
    fixture.core->RemoveSettingListener(&listener);
}

void SettingsSheetTest::EnableRules() {
    // The ask location and autoCreateFolder off start the page with the path, the browse button
    // and Option(1) disabled.
    CFixture fixture([](CSetting& s) {
        s.extract.output.locationType = VRAX::COutputSetting::OUTPUT_LOCATION_ASK;
        s.extract.option.autoCreateFolder = VRAX::SETTING_OFF;
    });
    Sheet sheet(*fixture.core.Get());
    auto* general = sheet.PasswordPage();
    auto* extract = sheet.ExtractPage();
    QVERIFY(!general->Password()->isEnabled() && !general->Comment()->isEnabled());
    general->UsePassword()->setChecked(true);
    QVERIFY(general->Password()->isEnabled() && general->Confirmation()->isEnabled() &&
            general->Comment()->isEnabled());

    QVERIFY(!extract->Path()->isEnabled() && !extract->Browse()->isEnabled());
    QVERIFY(!extract->Option(1)->isEnabled());
    QVERIFY(extract->Option(3)->isEnabled());
    // The three changes are made together, so only their combined effect is checked.
    extract->Radio(0)->setChecked(true);
    extract->Option(0)->setChecked(true);
    extract->Option(2)->setChecked(false);
    QVERIFY(extract->Path()->isEnabled() && extract->Browse()->isEnabled());
    QVERIFY(extract->Option(1)->isEnabled());
    QVERIFY(!extract->Option(3)->isEnabled());
}

// One swatch selected at a time: the stored colour's, else the default's; a click or the focus
// moves the choice, OK returns it.
void SettingsSheetTest::ColorPicker() {
    // Counts swatches that report IsOn, so each check can require exactly one selection.
    const auto onCount = [](const CSelectColorDialog& d) {
        int n = 0;
        for (int k = 0; k < UI::CColorTable::COUNT; ++k) {
            n += d.Swatch(k)->IsOn() ? 1 : 0;
        }
        return n;
    };
    const struct {
        std::uint32_t color;
        int selected;
    } starts[] = {{UI::CColorTable::At(17), 17}, {0x00123456, 3}, {0x00D77800, 3}, {0, 3}};
    for (const auto& start : starts) {
        // Colour At(17) selects swatch 17, while the three other start colours all expect swatch 3
        // as the fallback.
        CSelectColorDialog picker(start.color);
        QCOMPARE(picker.SelectedIndex(), start.selected);
        QCOMPARE(onCount(picker), 1);
    }
    CSelectColorDialog picker(0x00123456);
    picker.show();
    QVERIFY(QTest::qWaitForWindowActive(&picker));
    // A click, then a focus change, each move the selection, ending on swatch 5, whose table
    // colour GetColor must return.
    QTest::mouseClick(picker.Swatch(20), Qt::LeftButton);
    QCOMPARE(picker.SelectedIndex(), 20);
    picker.Swatch(5)->setFocus();
    QCOMPARE(picker.SelectedIndex(), 5);
    QCOMPARE(onCount(picker), 1);
    QCOMPARE(picker.GetColor(), UI::CColorTable::At(5));
    QCOMPARE(picker.GetColor(), 0x00767676u); // 118, 118, 118
    // The arrow keys walk the grid and stop at its edges.
    const struct {
        Qt::Key key;
        int selected;
    } keys[] = {{Qt::Key_Right, 5},
                {Qt::Key_Down, 11},
                {Qt::Key_Left, 10},
                {Qt::Key_Up, 4},
                {Qt::Key_Up, 4}};
    // Starting at 5 with rows of six swatches: Right stays at 5 at the row's end, Down adds 6 to
    // reach 11, Left gives 10, Up subtracts 6 to reach 4, and Up again stays at 4 in the top row.
    for (const auto& step : keys) {
        // Each key goes to the focused widget, and the selection carries the focus with it, so the
        // next key reaches the newly selected swatch.
        QTest::keyClick(QApplication::focusWidget(), step.key);
        QCOMPARE(picker.SelectedIndex(), step.selected);
        QCOMPARE(QApplication::focusWidget(), picker.Swatch(step.selected));
    }
    QCOMPARE(onCount(picker), 1);
}

// Unlimited retries with the message in between; an empty entry matches an empty password.
void SettingsSheetTest::PasswordPrompt() {
    struct CCase {
        const wchar_t* stored;
        const wchar_t* comment;
        QStringList entries; // the last one is right
    };
    // The second case stores an empty password: "x" is refused once, then an empty entry matches.
    const std::vector<CCase> cases = {
        {L"secret", L"ヒント", {QStringLiteral("x"), QString(), QStringLiteral("secret")}},
        {L"", L"", {QStringLiteral("x"), QString()}},
    };
    for (const CCase& c : cases) {
        CPasswordSetting setting;
        setting.SetUsePassword(VRAX::SETTING_ON);
        setting.SetPassword(secure::STL::wstring(c.stored));
        setting.SetComment(c.comment);
        CSettingAuthDialog prompt(setting);
        prompt.show();
        // The button is enabled only when a comment is stored: enabled in the first case, disabled
        // in the second.
        QCOMPARE(prompt.CommentButton()->isEnabled(), *c.comment != L'\0');
        // Answers the error box each wrong entry opens inside accept(), so the loop can continue
        // on its own.
        CMessageCatcher catcher;
        for (int i = 0; i < c.entries.size(); ++i) {
            prompt.PasswordEdit()->setText(c.entries[i]);
            prompt.accept();
            const bool last = i + 1 == c.entries.size();
            QCOMPARE(prompt.isVisible(), !last);
            if (!last) {
                // After a refusal the whole wrong entry is selected, so the next typing replaces
                // it.
                QCOMPARE(prompt.PasswordEdit()->selectedText(), c.entries[i]);
            }
        }
        QCOMPARE(prompt.result(), int(QDialog::Accepted));
        // One message per wrong entry: two in the first case, one in the second.
        QCOMPARE(catcher.texts.size(), c.entries.size() - 1);
        for (const QString& text : catcher.texts) {
            QCOMPARE(text, QStringLiteral("パスワードが違います"));
        }
    }
}

// Creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(SettingsSheetTest)
#include "SettingsSheetTest.moc"
