/*
 * Builds a button's looks from one face colour. A plain look carries the face and text colours and
 * has no border. A bordered copy of it is the base for the pressed, hot and focus looks, and those
 * differ only in border colour and pen. The one-argument Apply reads the DPI from the button and
 * hands over to the overload that takes explicit DPI values.
 */
#include "app/ui/controls/CTopMenuColorRule.h"

#include "app/ui/controls/CDPI.h"
#include "app/ui/controls/CFlatButton.h"

namespace UI {

void CTopMenuColorRule::Apply(CFlatButton& button, std::uint32_t faceColor) {
    const Graphic::DPI::CDPI dpi(&button);
    Apply(button, faceColor, dpi.DeviceX(), dpi.DeviceY());
}

void CTopMenuColorRule::Apply(CFlatButton& button, std::uint32_t faceColor, int dpiX, int dpiY) {
    using Graphic::DPI::CDPI;
    CFlatButtonColorInfo normal;
    normal.face = CFlatButtonColorInfo::FromColorRef(faceColor);
    normal.text = CFlatButtonColorInfo::FromColorRef(TEXT_COLOR);

    CFlatButtonColorInfo bordered = normal;
    bordered.border = true;
    // Horizontal lines stack vertically, so they follow the vertical DPI.
    bordered.borderHorizontal = CDPI::MulDiv(2, dpiY, 96);
    // Example: at 144 DPI, MulDiv(2, 144, 96) gives borders 3 device pixels wide; at 96 DPI they
    // stay 2 wide.
    bordered.borderVertical = CDPI::MulDiv(2, dpiX, 96);
    bordered.penStyle = FLATPEN_SOLID;

    CFlatButton::CDefeasibleSetting pressed;
    // The pressed and hot looks copy the bordered look whole, so face, text, widths and pen match
    // it and only the border colour changes.
    pressed.color = bordered;
    pressed.color.borderColor = CFlatButtonColorInfo::FromColorRef(PRESSED_BORDER_COLOR);
    pressed.useColor = true;

    CFlatButton::CDefeasibleSetting hot;
    hot.color = bordered;
    hot.color.borderColor = CFlatButtonColorInfo::FromColorRef(HOT_BORDER_COLOR);
    hot.useColor = true;

    CFlatButtonColorInfo focus = bordered;
    focus.borderColor = CFlatButtonColorInfo::FromColorRef(FOCUS_BORDER_COLOR);
    focus.penStyle = FLATPEN_USERSTYLE;
    // Two pixels drawn, then two skipped; DrawBorder uses these dashes only because the pen is
    // FLATPEN_USERSTYLE.
    focus.dashes = {2, 2};

    button.SetColor(normal);
    button.SetLook(CFlatButton::FLATLOOK_PRESSED, pressed);
    button.SetLook(CFlatButton::FLATLOOK_HOT, hot);
    button.SetFocusColor(focus);
}

} // namespace UI
