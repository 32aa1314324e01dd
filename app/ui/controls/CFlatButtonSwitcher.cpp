/*
 * Keeps guarded pointers to flat buttons and switches one of them on; buttons that have been
 * destroyed turn null and are skipped, not removed.
 */
#include "app/ui/controls/CFlatButtonSwitcher.h"

#include "app/ui/controls/CFlatButton.h"

namespace UI {

void CFlatButtonSwitcher::Add(CFlatButton* button) {
    // Null and duplicate buttons are ignored, so each button is listed once.
    if (button && !m_buttons.contains(button))
        m_buttons.append(button);
}

void CFlatButtonSwitcher::Switch(CFlatButton* button, bool redraw) {
    if (!button || !m_buttons.contains(button))
        return;
    for (const QPointer<CFlatButton>& each : m_buttons) {
        if (!each)
            continue;
        const bool on = each == button;
        const bool changed = each->IsOn() != on;
        each->SetOn(on);
        each->setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
        // repaint draws at once, whereas SetOn only schedules an update.
        if (changed && redraw)
            each->repaint();
    }
}

CFlatButton* CFlatButtonSwitcher::GetOn() const {
    for (const QPointer<CFlatButton>& each : m_buttons)
        if (each && each->IsOn())
            return each;
    return nullptr;
}

} // namespace UI
