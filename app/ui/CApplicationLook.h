#pragma once

class QApplication;

namespace UI {

// What every window of the desktop program shares: the Japanese UI font at 9 points, the
// language the environment asks for (CTranslations), the application's name and icon. Applied
// once, before any window opens.
class CApplicationLook {
public:
    // Chooses the first installed family of the preferred Japanese UI fonts; false when none
    // of them is installed (the platform's default font is kept then).
    static bool Apply(QApplication& application);
};

} // namespace UI
