#pragma once

namespace UI {

// The input method the desktop program asks Qt for, chosen before the application starts.
// Qt 6.4's Wayland text input reads the compositor's seat without looking whether there is
// one, and crashes as soon as a text field takes the focus on a compositor that offers none
// (weston's headless back end, kiosk and remote sessions). There Qt's compose input method
// takes its place; a desktop always has a seat and keeps its own.
class CInputMethodChoice {
public:
    // Call before QApplication is made. Sets QT_IM_MODULE=compose when the program will run on
    // Wayland, the user chose no input method, and the compositor announces no seat; changes
    // nothing when it cannot ask (no libwayland-client, no compositor, a socket handed over in
    // WAYLAND_SOCKET, which only the platform may take).
    static void AvoidSeatlessWayland();
    // Whether the Wayland compositor that Qt would connect to announces a seat: 1 yes, 0 no,
    // -1 not known.
    static int CompositorHasSeat();
};

} // namespace UI
