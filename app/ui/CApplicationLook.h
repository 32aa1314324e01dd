#pragma once

class QApplication;

namespace UI {

// What every window of the desktop program shares: the language the environment asks for
// (CTranslations), in Japanese the Japanese UI font at 9 points, the application's name and
// icon. Applied once, before any window opens.
class CApplicationLook {
public:
    // In Japanese chooses the first installed family of the preferred Japanese UI fonts; false
    // when the platform's default font is kept: in English, or when none of them is installed.
    static bool Apply(QApplication& application);
};

} // namespace UI
