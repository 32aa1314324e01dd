/*
 * Paints a flat button in a single colour. SetColor stores it, names it for screen readers from
 * its red, green and blue bytes, applies the top-menu colour rule and sets the switched-on look
 * with a DPI-scaled white border. The size hint scales 28 x 28 with the logical DPI. Arrow keys go
 * to the parent, and gaining focus emits focused.
 */
#include "app/ui/settings/CColorButton.h"

#include <QKeyEvent>

#include "app/ui/controls/CDPI.h"
#include "app/ui/controls/CTopMenuColorRule.h"

namespace UI {

CColorButton::CColorButton(QWidget* parent) : CFlatButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void CColorButton::SetColor(std::uint32_t color) {
    m_color = color;
    // A swatch has no text: screen readers hear its colour.
    setAccessibleName(AccessibleName(color));
    CTopMenuColorRule::Apply(*this, color);
    const Graphic::DPI::CDPI dpi(this);
    CDefeasibleSetting on;
    on.color.face = CFlatButtonColorInfo::FromColorRef(color);
    on.color.border = true;
    // 4 pixels at 96 DPI; at 144 DPI this is MulDiv(4,144,96) = 6. The horizontal edges use the
    // vertical DPI.
    on.color.borderHorizontal = Graphic::DPI::CDPI::MulDiv(4, dpi.DeviceY(), 96);
    on.color.borderVertical = Graphic::DPI::CDPI::MulDiv(4, dpi.DeviceX(), 96);
    on.color.borderColor = Qt::white;
    on.useColor = true;
    SetLook(FLATLOOK_ON, on);
    update();
}

QString CColorButton::AccessibleName(std::uint32_t color) {
    // Red is the low byte, then green, then blue; 0x336699 reads red 153, green 102, blue 51.
    return tr("赤 %1 緑 %2 青 %3")
        .arg(color & 0xFF)
        .arg((color >> 8) & 0xFF)
        .arg((color >> 16) & 0xFF);
}

QSize CColorButton::sizeHint() const {
    const Graphic::DPI::CDPI dpi(this);
    return {Graphic::DPI::CDPI::MulDiv(28, dpi.LogicalX(), 96),
            Graphic::DPI::CDPI::MulDiv(28, dpi.LogicalY(), 96)};
}

void CColorButton::focusInEvent(QFocusEvent* event) {
    CFlatButton::focusInEvent(event);
    emit focused();
}

void CColorButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Ignoring the event passes it on to the parent.
        event->ignore();
        return;
    default:
        CFlatButton::keyPressEvent(event);
    }
}

} // namespace UI
