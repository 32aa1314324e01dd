// Every window of the program, as the screenshot program builds them: each control a screen
// reader can reach has a name and the keyboard can reach it, every window fits the screen at
// the scales desktops use, in Japanese and in English, and the English windows show no
// Japanese text.
#include <functional>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWizard>

#include "app/ui/CTranslations.h"
#include "app/ui/controls/CFlatButton.h"
#include "app/ui/screenshots/ScreenshotRegistry.h"
#include "app/utility/CLanguage.h"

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

// The faults of a tab widget's page frame as the window draws it: along its left, right and
// bottom edges, every row or column of device pixels crosses a line clearly darker than the
// window's background within the outermost few pixels (at 1.5x a band of light fill once
// stood where the left edge belongs, and the bottom one nearly vanished). The window is
// grabbed whole, since a tab widget on a fractional device position draws differently.
QStringList BrokenFrameEdges(QWidget& window, QTabWidget& tabs) {
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = image.devicePixelRatio();
    const int band = qCeil(4 * ratio);
    const int background = tabs.palette().color(QPalette::Window).lightness();
    const QRectF at(QPointF(tabs.mapTo(&window, QPoint(0, 0))) * ratio,
                    QSizeF(tabs.size()) * ratio);
    // The device pixels the tab widget covers wholly.
    const int left = qCeil(at.left() - 0.01);
    const int right = qFloor(at.right() + 0.01) - 1;
    const int bottom = qFloor(at.bottom() + 0.01) - 1;
    const int top = qCeil(at.top() + (tabs.tabBar()->geometry().bottom() + 1) * ratio) + band;
    // Whether the band starting at (x, y) and going in step crosses a dark pixel.
    const auto crosses = [&](int x, int y, int dx, int dy) {
        for (int i = 0; i < band; ++i) {
            const QPoint pixel(x + i * dx, y + i * dy);
            if (image.rect().contains(pixel) &&
                QColor(image.pixel(pixel)).lightness() < background - 30) {
                return true;
            }
        }
        return false;
    };
    QStringList faults;
    const auto check = [&](const char* edge, int from, int to,
                           const std::function<bool(int)>& crossed) {
        int broken = 0;
        for (int i = from; i < to; ++i) {
            broken += crossed(i) ? 0 : 1;
        }
        if (broken > 0) {
            faults << QStringLiteral("%1 edge broken at %2 of %3 device pixels")
                          .arg(QLatin1String(edge))
                          .arg(broken)
                          .arg(to - from);
        }
    };
    check("left", top, bottom - band, [&](int y) { return crosses(left, y, 1, 0); });
    check("right", top, bottom - band, [&](int y) { return crosses(right, y, -1, 0); });
    check("bottom", left + band, right - band, [&](int x) { return crosses(x, bottom, 0, -1); });
    return faults;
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

using VRAX::PortableTivorn::LANGUAGE;
using VRAX::PortableTivorn::LANGUAGE_ENGLISH;
using VRAX::PortableTivorn::LANGUAGE_JAPANESE;

// The language a scaled run is asked for (TIVORN_TEST_LANGUAGE=en); Japanese otherwise.
LANGUAGE LanguageOfRun() {
    return qEnvironmentVariable("TIVORN_TEST_LANGUAGE") == QStringLiteral("en") ? LANGUAGE_ENGLISH
                                                                                : LANGUAGE_JAPANESE;
}

// Kana, kanji, Japanese punctuation and full-width forms.
bool HoldsJapanese(const QString& text) {
    static const QRegularExpression japanese(
        QStringLiteral("[\\x{3000}-\\x{30FF}\\x{31F0}-\\x{31FF}\\x{3400}-\\x{4DBF}"
                       "\\x{4E00}-\\x{9FFF}\\x{F900}-\\x{FAFF}\\x{FF00}-\\x{FFEF}]"));
    return japanese.match(text).hasMatch();
}

// The item names and container texts the fixtures of the screenshot program give, which the
// windows show as they are; longest first, so that a whole path goes before a part of it.
const QStringList kFixtureTexts = {
    QStringLiteral("/media/user/USBメモリ/鍵/社外秘.key"),
    QStringLiteral("/home/user/デスクトップ/資料/はじめに.txt"),
    QStringLiteral("資料/2024年度 売上集計.xlsx"),
    QStringLiteral("/home/user/鍵/空のファイル.key"),
    QStringLiteral("/home/user/デスクトップ/受信"),
    QStringLiteral("/home/user/受信/資料.qbox"),
    QStringLiteral("/home/user/受信/メモ.txt"),
    QStringLiteral("/home/user/受信/ない.qbox"),
    QStringLiteral("/home/user/デスクトップ"),
    QStringLiteral("/media/user/USBメモリ"),
    QStringLiteral("4月の会議資料です。"),
    QStringLiteral("/home/user/復号化"),
    QStringLiteral("いつものパスワード"),
    QStringLiteral("/home/user/ない"),
    QStringLiteral("はじめに.txt"),
    QStringLiteral("営業部 共有"),
    QStringLiteral("山田 太郎"),
    QStringLiteral("資料.qbox"),
};

// Every text widget shows or gives a screen reader.
QStringList TextsOf(const QWidget& widget) {
    QStringList texts = {widget.windowTitle(), widget.toolTip(), widget.accessibleName(),
                         widget.accessibleDescription(), widget.whatsThis()};
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        texts << label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        texts << button->text();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        texts << group->title();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        texts << edit->placeholderText();
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        for (int i = 0; i < combo->count(); ++i) {
            texts << combo->itemText(i);
        }
    }
    if (const auto* tabs = qobject_cast<const QTabWidget*>(&widget)) {
        for (int i = 0; i < tabs->count(); ++i) {
            texts << tabs->tabText(i) << tabs->tabToolTip(i);
        }
    }
    if (const auto* box = qobject_cast<const QMessageBox*>(&widget)) {
        texts << box->text() << box->informativeText() << box->detailedText();
    }
    if (const auto* wizard = qobject_cast<const QWizard*>(&widget)) {
        for (const int page : wizard->pageIds()) {
            texts << wizard->page(page)->title() << wizard->page(page)->subTitle();
        }
    }
    return texts;
}

// Notes each text of widget that holds Japanese once the fixtures' texts are taken out.
void CheckEnglish(const QString& window, const QWidget& widget, QStringList& faults) {
    for (QString text : TextsOf(widget)) {
        for (const QString& fixture : kFixtureTexts) {
            text.remove(fixture);
        }
        if (HoldsJapanese(text)) {
            faults << QStringLiteral("%1: %2 \"%3\"")
                          .arg(window, QString::fromLatin1(widget.metaObject()->className()), text);
        }
    }
}

// Notes each access key (the letter after '&') that two controls of window, as it is shown,
// share: the key would reach only one of them.
void CheckMnemonics(const QString& name, QWidget& window, QStringList& faults) {
    QMap<QChar, QStringList> owners;
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        QString text;
        if (const auto* button = qobject_cast<const QAbstractButton*>(child)) {
            text = button->text();
        } else if (const auto* label = qobject_cast<const QLabel*>(child);
                   label != nullptr && label->buddy() != nullptr) {
            text = label->text();
        }
        if (!child->isVisibleTo(&window)) {
            continue;
        }
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('&')) {
                if (text.at(i + 1) != QLatin1Char('&')) {
                    owners[text.at(i + 1).toLower()] << text;
                }
                ++i;
            }
        }
    }
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it->size() > 1) {
            faults << QStringLiteral("%1: access key %2 in \"%3\"")
                          .arg(name, it.key(), it->join(QStringLiteral("\", \"")));
        }
    }
}

} // namespace

class EveryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { UI::CTranslations::Install(*qApp, LanguageOfRun()); }

    // Under Japanese the windows show the texts they always showed, byte for byte, whether
    // they come from the translation or from the shared table: one text of each kind and
    // place (a line of a text of several lines counts alone).
    void JapaneseWindowsKeepTheirTexts() {
        const char* const expected[][2] = {
            {"main-window", "復号化"},
            {"main-window", "設定"},
            {"main-window", "バージョン情報"},
            {"about-box", "バージョン情報"},
            {"about-box",
             "Quelbox で暗号化されたファイルを受け取るための無償ソフトウェア (Linux 版)"},
            {"about-box", "権利者: Orvekware"},
            {"about-box", "配布元: Tivorn プロジェクト"},
            {"wizard_1_select_file", "復号化するファイルを指定してください"},
            {"wizard_1_select_file", "< 戻る(&B)"},
            {"wizard_1_select_file", "次へ(&N) >"},
            {"wizard_1_select_file", "キャンセル"},
            {"wizard_1_select_file", "ファイルの参照"},
            {"wizard_3_options", "フォルダーを自動作成する"},
            {"wizard_3_options", "二重にフォルダーを作成しない"},
            {"wizard_3_options", "上書きの確認を行う"},
            {"wizard_3_options", "更新日時が同じまたは新しい場合は確認しない"},
            {"wizard_4_output", "出力先フォルダー"},
            {"wizard_4_output", "フォルダーの参照"},
            {"select_file_dialog", "復号化するファイルを指定してしてください"},
            {"select_file_dialog", "キャンセル"},
            {"password_dialog", "パスワードを入力、またはファイルを指定してください"},
            {"password_dialog", "パスワード"},
            {"password_dialog", "キーファイル"},
            {"password_dialog", "コメント..."},
            {"pin_dialog", "宛先指定ロックを解除するには暗証番号が必要です"},
            {"pin_dialog", "暗証番号を入力してください"},
            {"pin_dialog", "証明書"},
            {"pin_dialog", "暗証番号"},
            {"output_dialog", "空白を指定した場合は、デスクトップに出力します"},
            {"output_dialog", "出力先フォルダー"},
            {"progress_window", "キャンセル"},
            {"hash_window", "キャンセル"},
            {"overwrite_window", "はい(&Y)"},
            {"overwrite_window", "全てはい(&A)"},
            {"overwrite_window", "いいえ(&N)"},
            {"overwrite_window", "全ていいえ(&O)"},
            {"overwrite_window", "キャンセル"},
            {"message_settings_unreadable", "はい(&Y)"},
            {"message_settings_unreadable", "いいえ(&N)"},
            {"settings-password", "パスワードを入力してください"},
            {"settings-password", "パスワード"},
            {"settings-password", "コメント..."},
            {"settings-password", "キャンセル"},
            {"settings-general", "設定を開くときにパスワードを求める"},
            {"settings-general", "パスワード"},
            {"settings-general", "パスワード確認"},
            {"settings-general", "コメント"},
            {"settings-general", "トップメニュー"},
            {"settings-general", "ボタンの色"},
            {"settings-general", "赤 0 緑 120 青 215"},
            {"settings-general", "適用"},
            {"settings-extract", "出力先"},
            {"settings-extract", "指定したフォルダー"},
            {"settings-extract", "元ファイルと同じフォルダー"},
            {"settings-extract", "復号化時に指定する"},
            {"settings-extract", "アプリケーションと同じフォルダー"},
            {"settings-extract", "フォルダーの参照"},
            {"settings-extract", "空白を指定した場合は、デスクトップに出力します"},
            {"settings-extract", "復号化時の処理"},
            {"settings-extract", "更新日時が同じまたは新しい場合は確認しない"},
            {"settings-color", "色の指定"},
            {"settings-color", "キャンセル"},
        };
        UI::CTranslations::Install(*qApp, LANGUAGE_JAPANESE);
        QMap<QString, QStringList> shown;
        ForEveryWindow([&](QWidget& window, const QString& name) {
            QList<const QWidget*> all = {&window};
            for (const QWidget* child : window.findChildren<QWidget*>()) {
                all << child;
            }
            for (const QWidget* each : all) {
                for (const QString& text : TextsOf(*each)) {
                    shown[name] << text << text.split(QLatin1Char('\n'));
                }
            }
        });
        UI::CTranslations::Install(*qApp, LanguageOfRun());
        QStringList faults;
        for (const auto& [window, text] : expected) {
            if (!shown.value(QString::fromLatin1(window)).contains(QString::fromUtf8(text))) {
                faults << QStringLiteral("%1: no \"%2\"")
                              .arg(QString::fromLatin1(window), QString::fromUtf8(text));
            }
        }
        QVERIFY2(Report(faults), "Japanese texts missing, above");
    }

    // Under English every text a window shows, hidden or not, is English: no text was left
    // out of the translation, and the texts of the shared table are the English ones. No two
    // controls share an access key.
    void EnglishWindowsHoldNoJapanese() {
        QVERIFY(UI::CTranslations::HasEnglish());
        UI::CTranslations::Install(*qApp, LANGUAGE_ENGLISH);
        QStringList faults;
        int windows = 0;
        ForEveryWindow([&](QWidget& window, const QString& name) {
            ++windows;
            CheckEnglish(name, window, faults);
            CheckMnemonics(name, window, faults);
            for (const QWidget* child : window.findChildren<QWidget*>()) {
                CheckEnglish(name, *child, faults);
            }
        });
        // Back in Japanese, the English translator is gone again.
        UI::CTranslations::Install(*qApp, LANGUAGE_JAPANESE);
        QCOMPARE(QCoreApplication::translate("UI::CAboutDialog", "バージョン情報"),
                 QStringLiteral("バージョン情報"));
        UI::CTranslations::Install(*qApp, LanguageOfRun());
        QVERIFY(windows > 10);
        QVERIFY2(Report(faults), "Japanese texts in English windows, above");
    }

    void ControlsHaveNamesAndTakeTheFocus() {
        QStringList faults;
        QStringList windows;
        int controls = 0;
        ForEveryWindow([&](QWidget& window, const QString& name) {
            windows << name;
            Walk(name, QAccessible::queryAccessibleInterface(&window), faults, controls);
            CheckMnemonics(name, window, faults);
        });
        qInfo("%d windows, %d controls", int(windows.size()), controls);
        QVERIFY(windows.contains(QStringLiteral("password_dialog")));
        QVERIFY(windows.contains(QStringLiteral("settings-color")));
        QVERIFY2(Report(faults),
                 "controls without a name or a Tab stop, or sharing an access key, above");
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
    // the desktop leaves, no control is drawn smaller than it needs (clipped), and each tab
    // page's frame is drawn whole.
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
            for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
                for (const QString& fault : BrokenFrameEdges(window, *tabs)) {
                    faults << QStringLiteral("%1: page frame %2").arg(name, fault);
                }
            }
            for (QWidget* child : window.findChildren<QWidget*>()) {
                const QSize need = child->minimumSizeHint();
                // A flat button's size is fixed by the window: its label must fit that size.
                const auto* flat = qobject_cast<UI::CFlatButton*>(child);
                if (flat != nullptr && !flat->text().isEmpty() &&
                    child->width() < flat->sizeHint().width()) {
                    faults << QStringLiteral("%1: flat button \"%2\" %3 wide, its label needs %4")
                                  .arg(name, flat->text())
                                  .arg(child->width())
                                  .arg(flat->sizeHint().width());
                }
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
        qInfo("%d %s windows on %dx%d at %g device pixels a pixel", windows,
              LanguageOfRun() == LANGUAGE_ENGLISH ? "English" : "Japanese", area.width(),
              area.height(), screen->devicePixelRatio());
        QVERIFY(windows > 10);
        QVERIFY2(Report(faults), "windows larger than the screen or clipped controls, above");
    }

    // The same on a 1280 x 800 screen scaled as desktops scale it: by a factor, and by the
    // screen's DPI (144 and 192); the English windows at the smallest and largest scales.
    void WindowsFitEveryScale_data() {
        QTest::addColumn<QString>("factor");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QString>("language");
        QTest::newRow("1") << "1" << 96 << "ja";
        QTest::newRow("1.25") << "1.25" << 96 << "ja";
        QTest::newRow("1.5") << "1.5" << 96 << "ja";
        QTest::newRow("2") << "2" << 96 << "ja";
        QTest::newRow("144 DPI") << "" << 144 << "ja";
        QTest::newRow("192 DPI") << "" << 192 << "ja";
        QTest::newRow("1 English") << "1" << 96 << "en";
        QTest::newRow("2 English") << "2" << 96 << "en";
        QTest::newRow("192 DPI English") << "" << 192 << "en";
    }
    void WindowsFitEveryScale() {
        if (qEnvironmentVariableIsSet("TIVORN_SCALED_RUN")) {
            QSKIP("this run is a scaled one");
        }
        QFETCH(QString, factor);
        QFETCH(int, dpi);
        QFETCH(QString, language);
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
        environment.insert(QStringLiteral("TIVORN_TEST_LANGUAGE"), language);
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
