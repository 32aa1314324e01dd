#pragma once
#include <cstdint>

#include "app/ui/controls/CFlatButton.h"

namespace UI {

// A flat button that shows one colour: the settings' colour button and the picker's 24
// swatches. The looks are the top menu's for that colour; a switched-on swatch (the picker's
// choice) gets a thick white border.
class CColorButton : public CFlatButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    std::uint32_t Color() const { return m_color; }
    void SetColor(std::uint32_t color);

    QSize sizeHint() const override;
    // The colour as screen readers say it: its red, green and blue parts.
    static QString AccessibleName(std::uint32_t color);

signals:
    // The button got the keyboard focus (the picker selects a swatch on focus as on a click).
    void focused();

protected:
    void focusInEvent(QFocusEvent* event) override;
    // Arrow keys are left to the parent: the picker moves through its grid with them.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::uint32_t m_color = 0;
};

} // namespace UI
