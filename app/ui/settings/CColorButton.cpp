#include "app/ui/settings/CColorButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>

#include "app/ui/settings/CColorTable.h"

namespace UI {

namespace {

// Border thickness in pixels at the screen's resolution (2 at 96 dpi).
int Thickness(const QWidget& widget) {
    return qMax(1, (2 * widget.logicalDpiX() + 48) / 96);
}

void Frame(QPainter& painter, const QRect& rect, int thickness, const QPen& pen) {
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < thickness; ++i) {
        painter.drawRect(rect.adjusted(i, i, -i - 1, -i - 1));
    }
}

} // namespace

CColorButton::CColorButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void CColorButton::SetColor(std::uint32_t color) {
    m_color = color;
    update();
}

void CColorButton::SetOn(bool on) {
    if (m_on != on) {
        m_on = on;
        update();
    }
}

QSize CColorButton::sizeHint() const {
    const int side = (28 * logicalDpiX() + 48) / 96;
    return {side, side};
}

void CColorButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = rect();
    const int t = Thickness(*this);
    QColor face = CColorTable::ToQColor(m_color);
    if (!isEnabled()) {
        face = face.toHsv();
        face.setHsv(face.hue(), face.saturation() / 4, qMin(255, face.value() / 2 + 100));
    }
    painter.fillRect(area, face);
    if (!isEnabled()) {
        return;
    }
    if (m_on) {
        Frame(painter, area, t, QPen(QColor(0x20, 0x20, 0x20)));
        Frame(painter, area.adjusted(t, t, -t, -t), t, QPen(Qt::white));
    } else if (isDown()) {
        Frame(painter, area, t, QPen(Qt::black));
    } else if (underMouse()) {
        Frame(painter, area, t, QPen(QColor(128, 188, 235)));
    }
    if (hasFocus()) {
        QPen dashed(Qt::white);
        dashed.setDashPattern({2, 2});
        const int inset = m_on ? 2 * t : 0;
        Frame(painter, area.adjusted(inset, inset, -inset, -inset), t, dashed);
    }
}

void CColorButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    emit focused();
}

void CColorButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        event->ignore();
        return;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

void CColorButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    update();
}

void CColorButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    update();
}

} // namespace UI
