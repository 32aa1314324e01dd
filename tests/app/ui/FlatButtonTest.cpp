// Flat buttons: which look wins, what a look replaces, how borders are drawn at each DPI, the
// focus-return and dropped-file behaviours and the one-on switcher.
#include <QImage>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ui/controls/CFlatButton.h"
#include "app/ui/controls/CFlatButtonSwitcher.h"
#include "app/ui/controls/CTopMenuColorRule.h"
#include "app/ui/controls/IFlatButtonDrawer.h"
#include "app/ui/controls/TDropFilesCallBack.h"
#include "app/ui/controls/TFixButtonFocus.h"

using UI::CFlatButton;
using UI::CFlatButtonColorInfo;

namespace {

// Setting useColor is what lets this look's face colour replace the normal one.
CFlatButton::CDefeasibleSetting ColorLook(const QColor& face) {
    CFlatButton::CDefeasibleSetting look;
    look.color.face = face;
    look.useColor = true;
    return look;
}

// The events go straight to the widget, so the button becomes hot or leaves that state without the
// real cursor moving.
void MakeHot(QWidget& widget, bool hot) {
    if (hot) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(&widget, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&widget, &leave);
    }
}

// The buffer starts transparent, so any pixel the drawer does not paint stays transparent and
// fails a colour comparison.
QImage Draw(const UI::CFlatButtonDrawInfo& info, int side) {
    QImage buffer(side, side, QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::transparent);
    UI::CFlatButtonDrawerFaceImpl().Draw(buffer, 1.0, info);
    return buffer;
}

// Converting to RGB32 drops alpha, so the grabbed pixels can be compared with opaque colours.
QImage Grab(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class FlatButtonTest : public QObject {
    Q_OBJECT

private slots:
    void lookPrecedence_data() {
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("hot");
        QTest::addColumn<QColor>("face");
        const QColor normal(Qt::darkGray), disabled(Qt::gray), on(Qt::green), pressed(Qt::red),
            hot(Qt::blue);
        // The rows give the order disabled, then on, then pressed, then hot, then the normal look.
        QTest::newRow("at rest") << false << false << false << false << normal;
        QTest::newRow("hot") << false << false << false << true << hot;
        QTest::newRow("pressed beats hot") << false << false << true << true << pressed;
        QTest::newRow("on beats pressed") << false << true << true << true << on;
        QTest::newRow("disabled beats hot") << true << false << false << true << disabled;
        QTest::newRow("disabled beats all") << true << true << true << true << disabled;
    }
    void lookPrecedence() {
        QFETCH(bool, disabled);
        QFETCH(bool, on);
        QFETCH(bool, pressed);
        QFETCH(bool, hot);
        QFETCH(QColor, face);

        CFlatButton button;
        button.resize(40, 40);
        CFlatButtonColorInfo normal;
        normal.face = Qt::darkGray;
        button.SetColor(normal);
        // Each look has its own colour, so the face that is drawn shows which look won.
        button.SetLook(CFlatButton::FLATLOOK_DISABLED, ColorLook(Qt::gray));
        button.SetLook(CFlatButton::FLATLOOK_ON, ColorLook(Qt::green));
        button.SetLook(CFlatButton::FLATLOOK_PRESSED, ColorLook(Qt::red));
        button.SetLook(CFlatButton::FLATLOOK_HOT, ColorLook(Qt::blue));

        // The states come about as they do on screen: the mouse enters, then the rest.
        MakeHot(button, hot);
        button.SetOn(on);
        button.setDown(pressed);
        button.setEnabled(!disabled);
        QCOMPARE(button.IsHot(), hot);
        QCOMPARE(button.MakeDrawInfo().color.face, face);
        // The middle of the 40 by 40 button checks that the painted result matches the draw info,
        // not just the computed value.
        QCOMPARE(Grab(button).pixelColor(20, 20), face);
    }

    void looksReplaceOnlyWhatTheyUse_data() {
        QTest::addColumn<bool>("useColor");
        QTest::addColumn<bool>("useImage");
        QTest::addColumn<bool>("off");
        QTest::newRow("colour only") << true << false << false;
        QTest::newRow("image only") << false << true << false;
        QTest::newRow("both") << true << true << false;
        // Both flags are set here, but off must still leave the normal colour and image in place.
        QTest::newRow("switched off") << true << true << true;
    }
    void looksReplaceOnlyWhatTheyUse() {
        QFETCH(bool, useColor);
        QFETCH(bool, useImage);
        QFETCH(bool, off);
        // The two pixmaps have different colours, so a sampled pixel shows which image the draw
        // info holds.
        QPixmap red(8, 8), blue(8, 8);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        CFlatButton button;
        CFlatButtonColorInfo normal;
        normal.face = Qt::black;
        button.SetColor(normal);
        button.SetImage(QIcon(red));
        CFlatButton::CDefeasibleSetting hot = ColorLook(Qt::white);
        hot.image = QIcon(blue);
        hot.useColor = useColor;
        hot.useImage = useImage;
        hot.off = off;
        button.SetLook(CFlatButton::FLATLOOK_HOT, hot);
        MakeHot(button, true);

        const UI::CFlatButtonDrawInfo info = button.MakeDrawInfo();
        QCOMPARE(info.color.face, QColor(useColor && !off ? Qt::white : Qt::black));
        const QColor imageColor = info.image.pixmap(8, 8).toImage().pixelColor(4, 4);
        QCOMPARE(imageColor, QColor(useImage && !off ? Qt::blue : Qt::red));
    }

    // The top menu's borders are 2 lines at 96 DPI, scaled with MulDiv rounding (2.5 → 3),
    // drawn inward from every edge on a button of 100 pixels at 96 DPI.
    void topMenuBorderFollowsDpi_data() {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("lines");
        QTest::newRow("96") << 96 << 2;
        // 2 × 120 / 96 = 2.5, which rounds up to 3; 144 gives exactly 3 and 192 gives exactly 4.
        QTest::newRow("120") << 120 << 3;
        QTest::newRow("144") << 144 << 3;
        QTest::newRow("192") << 192 << 4;
    }
    void topMenuBorderFollowsDpi() {
        QFETCH(int, dpi);
        QFETCH(int, lines);
        CFlatButton button;
        // The test expects this value to give a face of (0, 120, 215) with no border in the normal
        // look.
        UI::CTopMenuColorRule::Apply(button, 0x00D77800, dpi, dpi);
        const QColor face(0, 120, 215), hotBorder(128, 188, 235);
        QCOMPARE(button.GetColor().face, face);
        QCOMPARE(button.GetColor().border, false);

        UI::CFlatButtonDrawInfo info;
        info.color = button.GetLook(CFlatButton::FLATLOOK_HOT).color;
        QCOMPARE(info.color.face, face);
        // The side scales with DPI: 96 gives 100 pixels, 120 gives 125, 144 gives 150 and 192
        // gives 200.
        const int side = dpi * 100 / 96;
        const QImage image = Draw(info, side);
        const int middle = side / 2;
        // At the middle of each edge, every one of the first lines pixels going inward must be the
        // hot border colour.
        for (int i = 0; i < lines; ++i) {
            QCOMPARE(image.pixelColor(middle, i), hotBorder);
            QCOMPARE(image.pixelColor(middle, side - 1 - i), hotBorder);
            QCOMPARE(image.pixelColor(i, middle), hotBorder);
            QCOMPARE(image.pixelColor(side - 1 - i, middle), hotBorder);
        }
        // The next pixel inward must be the face, which proves the border is exactly lines thick
        // and no thicker.
        QCOMPARE(image.pixelColor(middle, lines), face);
        QCOMPARE(image.pixelColor(middle, side - 1 - lines), face);
        QCOMPARE(image.pixelColor(lines, middle), face);
        QCOMPARE(image.pixelColor(side - 1 - lines, middle), face);

        // Pressed: the same thickness in black.
        info.color = button.GetLook(CFlatButton::FLATLOOK_PRESSED).color;
        // The innermost border line is checked, so the pressed border has the same thickness as
        // the hot one.
        QCOMPARE(Draw(info, side).pixelColor(middle, lines - 1), QColor(Qt::black));
    }

    // The focus border is dashed two on, two off, and only drawn while the button is focused.
    void focusBorderIsDashed() {
        CFlatButton button;
        // The test expects this value to give a red face.
        UI::CTopMenuColorRule::Apply(button, 0x000000FF, 96, 96);
        UI::CFlatButtonDrawInfo info;
        info.color = button.GetColor();
        info.focus = button.GetFocusColor();
        info.focused = true;
        const QImage focused = Draw(info, 20);
        const QColor white(Qt::white), face(Qt::red);
        // The dash pattern repeats every four pixels, two white and then two face; rows 0 and 1
        // carry it, and row 2 is plain face, so the focus border is two pixels thick.
        const QColor expected[] = {white, white, face, face, white, white, face, face};
        for (int x = 0; x < 8; ++x) {
            QCOMPARE(focused.pixelColor(x, 0), expected[x]);
            QCOMPARE(focused.pixelColor(x, 1), expected[x]);
            QCOMPARE(focused.pixelColor(x, 2), face);
        }
        info.focused = false;
        // Without focus the corner shows only the face, because the normal top-menu look has no
        // border.
        QCOMPARE(Draw(info, 20).pixelColor(0, 0), face);
    }

    // A click leaves the focus with the parent, not on the button; Tab still reaches it.
    void clickReturnsFocusToParent() {
        QWidget window;
        // The window needs a focus policy of its own to take the focus back after a click.
        window.setFocusPolicy(Qt::ClickFocus);
        auto* button = new UI::TFixButtonFocus<CFlatButton>(&window);
        button->setGeometry(10, 10, 50, 50);
        window.resize(100, 100);
        window.show();
        window.activateWindow();
        // Focus moves only within an active window, so the checks below would fail if run before
        // activation.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy clicked(button, &QAbstractButton::clicked);

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(QApplication::focusWidget(), &window);
        QVERIFY(!button->MakeDrawInfo().focused);

        QTest::keyClick(&window, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), button);
        // Return on the focused button clicks it, so the Tab focus is usable and not just shown.
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicked.count(), 2);
    }

    // Only local files reach the callback, in their order; nothing usable means no call.
    void droppedFilesReachTheCallback() {
        UI::TDropFilesCallBack<CFlatButton> button;
        QList<QStringList> calls;
        button.SetDropCallback([&calls](const QStringList& paths) { calls.append(paths); });
        const auto drop = [&button](const QList<QUrl>& urls) {
            QMimeData data;
            data.setUrls(urls);
            // Qt delivers a drop only to the widget that accepted the drag's entry.
            QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(&button, &enter);
            QDropEvent event(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&button, &event);
        };
        QVERIFY(button.acceptDrops());
        // The https URL is dropped from the list while the two local paths stay in order,
        // including the non-ASCII one.
        drop({QUrl::fromLocalFile(QStringLiteral("/tmp/一.qbox")),
              QUrl(QStringLiteral("https://example.org/x.qbox")),
              QUrl::fromLocalFile(QStringLiteral("/tmp/two.qbox"))});
        // This drop has no local file, so the callback must not run and calls keeps a single
        // entry.
        drop({QUrl(QStringLiteral("https://example.org/only.qbox"))});
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0],
                 (QStringList{QStringLiteral("/tmp/一.qbox"), QStringLiteral("/tmp/two.qbox")}));
    }

    void switcherKeepsExactlyOneOn() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // The window owns the buttons, and the switcher only refers to them.
        UI::CFlatButtonSwitcher switcher;
        CFlatButton* buttons[3];
        for (CFlatButton*& button : buttons) {
            button = new CFlatButton(&window);
            layout->addWidget(button);
            switcher.Add(button);
        }
        switcher.Switch(buttons[0]);
        // Switching to the third button must turn the first one off.
        switcher.Switch(buttons[2]);
        CFlatButton outsider;
        // A button that was never added is ignored: it stays off and the current choice is kept.
        switcher.Switch(&outsider);
        QCOMPARE(switcher.GetOn(), buttons[2]);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(buttons[i]->IsOn(), i == 2);
            // Only the button that is on accepts Tab focus, so tabbing reaches just one button of
            // the group.
            QCOMPARE(bool(buttons[i]->focusPolicy() & Qt::TabFocus), i == 2);
        }
        QVERIFY(!outsider.IsOn());
    }
};

QTEST_MAIN(FlatButtonTest)
#include "FlatButtonTest.moc"
