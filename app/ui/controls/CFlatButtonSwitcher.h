#pragma once
#include <QList>
#include <QPointer>

namespace UI {

class CFlatButton;

// A group of flat buttons of which exactly one is switched on. The one that is on is the
// group's tab stop; the others take the focus only by click or by code (arrow keys).
class CFlatButtonSwitcher {
public:
    void Add(CFlatButton* button);
    // Switches button on and every other button off; repaints the buttons whose state
    // changed when redraw is set. A button not in the group switches nothing.
    void Switch(CFlatButton* button, bool redraw = true);
    CFlatButton* GetOn() const;

private:
    QList<QPointer<CFlatButton>> m_buttons;
};

} // namespace UI
