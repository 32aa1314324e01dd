#pragma once
#include <cstdint>

#include <QAbstractButton>

namespace UI {

// A flat button that shows one colour: the settings' colour button and the picker's 24
// swatches. Borders follow the top menu's look: black while pressed, light blue under the
// mouse, a dashed white frame with the keyboard focus; a switched-on swatch (the picker's
// choice) gets a white frame inside a dark one.
class CColorButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);

    std::uint32_t Color() const { return m_color; }
    void SetColor(std::uint32_t color);
    bool IsOn() const { return m_on; }
    void SetOn(bool on);

    QSize sizeHint() const override;

signals:
    // The button got the keyboard focus (the picker selects a swatch on focus as on a click).
    void focused();

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // Arrow keys are left to the parent: the picker moves through its grid with them.
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::uint32_t m_color = 0;
    bool m_on = false;
};

} // namespace UI
