#pragma once
#include <utility>

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace UI {

// A button that a mouse click does not leave focused: clicking gives it no focus, and after the
// button is released the focus goes to its parent. The keyboard still reaches it with Tab.
template <class TButton> class TFixButtonFocus : public TButton {
public:
    template <class... TArgs>
    explicit TFixButtonFocus(TArgs&&... args) : TButton(std::forward<TArgs>(args)...) {
        this->setFocusPolicy(Qt::TabFocus);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The click may open a modal window that outlives or deletes things: keep a guard.
        QPointer<QWidget> self(this);
        const bool left = event->button() == Qt::LeftButton;
        TButton::mouseReleaseEvent(event);
        if (left && self && self->parentWidget())
            self->parentWidget()->setFocus(Qt::MouseFocusReason);
    }
};

} // namespace UI
