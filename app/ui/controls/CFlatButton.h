#pragma once
#include <array>

#include <QAbstractButton>
#include <QIcon>

#include "app/ui/controls/CFlatButtonColorInfo.h"
#include "app/ui/controls/IFlatButtonDrawer.h"

namespace UI {

// A button painted flat by a drawer: one face colour, an optional border, a centred image and
// text. Other looks take over for the disabled, switched-on, pressed and hot (mouse over)
// states, in that order of precedence; the focus look adds its border while the button has the
// keyboard focus. Return and Enter click it like Space.
class CFlatButton : public QAbstractButton {
    Q_OBJECT

public:
    // An alternative look: it replaces the colours only when useColor is set and the image only
    // when useImage is set.
    class CSetting {
    public:
        CFlatButtonColorInfo color;
        QIcon image;
        bool useColor = false;
        bool useImage = false;
    };
    // The same, with a switch: a look that is off is passed over as if it had nothing to use.
    class CDefeasibleSetting : public CSetting {
    public:
        bool off = false;
    };

    enum ELook {
        FLATLOOK_NORMAL,
        FLATLOOK_DISABLED,
        FLATLOOK_ON,
        FLATLOOK_PRESSED,
        FLATLOOK_HOT,
    };

    explicit CFlatButton(QWidget* parent = nullptr);

    void SetColor(const CFlatButtonColorInfo& color);
    const CFlatButtonColorInfo& GetColor() const { return m_color; }
    void SetImage(const QIcon& image);
    // Logical pixels; 32 x 32 unless set.
    void SetImageSize(const QSize& size);

    // FLATLOOK_DISABLED, FLATLOOK_ON, FLATLOOK_PRESSED or FLATLOOK_HOT; FLATLOOK_NORMAL is
    // SetColor and SetImage.
    void SetLook(ELook look, const CDefeasibleSetting& setting);
    const CDefeasibleSetting& GetLook(ELook look) const;
    void SetFocusColor(const CFlatButtonColorInfo& color);
    const CFlatButtonColorInfo& GetFocusColor() const { return m_focus; }

    // The switched-on state (one of a group of buttons, see CFlatButtonSwitcher); repaints.
    void SetOn(bool on);
    bool IsOn() const { return m_on; }
    // The mouse is over the button.
    bool IsHot() const { return m_hot; }

    // Not owned; null restores the usual drawer (face, then the centred image and text).
    void SetDrawer(const IFlatButtonDrawer* drawer);

    // The look the states select: disabled beats on, on beats pressed, pressed beats hot.
    static ELook SelectLook(bool disabled, bool on, bool pressed, bool hot);
    // The look of the button's present state, and what it is drawn with.
    ELook CurrentLook() const;
    CFlatButtonDrawInfo MakeDrawInfo() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CFlatButtonColorInfo m_color;
    QIcon m_image;
    QSize m_imageSize{32, 32};
    std::array<CDefeasibleSetting, 5> m_looks;
    CFlatButtonColorInfo m_focus;
    bool m_on = false;
    bool m_hot = false;
    const IFlatButtonDrawer* m_drawer = nullptr;
};

} // namespace UI
