#pragma once
#include <cstdint>

namespace UI {

class CFlatButton;

// The looks of the top menu's buttons (and of the settings' colour buttons) for one face
// colour: white text, no border normally, a black border while pressed, a light blue one while
// the mouse is over it and a dashed white one while it has the keyboard focus. Borders are two
// pixels at 96 DPI, scaled with the screen.
class CTopMenuColorRule {
public:
    // faceColor is a 0x00BBGGRR value; the DPI is the button's in device pixels.
    static void Apply(CFlatButton& button, std::uint32_t faceColor);
    static void Apply(CFlatButton& button, std::uint32_t faceColor, int dpiX, int dpiY);

    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
    static constexpr std::uint32_t PRESSED_BORDER_COLOR = 0x000000;
    static constexpr std::uint32_t HOT_BORDER_COLOR = 0xEBBC80; // red 128, green 188, blue 235
    static constexpr std::uint32_t FOCUS_BORDER_COLOR = 0xFFFFFF;
};

} // namespace UI
