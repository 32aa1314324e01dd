/*
 * Implements a flat button whose look is assembled from stored settings at each paint: the state
 * flags pick one look, MakeDrawInfo lays that look's colour and image over the normal ones, and a
 * drawer renders the result into an off-screen image that is then put on the widget. Setters store
 * a value and schedule a repaint; hovering, enable changes and pressing change the state that
 * CurrentLook reads.
 */
#include "app/ui/controls/CFlatButton.h"

#include <QEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

namespace UI {

namespace {

// One shared default drawer, created on first use and used whenever no drawer has been set.
const CFlatButtonDrawerFaceImageImpl& UsualDrawer() {
    static const CFlatButtonDrawerFaceImageImpl drawer;
    return drawer;
}

} // namespace

CFlatButton::CFlatButton(QWidget* parent) : QAbstractButton(parent) {
    // Opaque painting is allowed because paintEvent covers the whole widget with its filled
    // buffer, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CFlatButton::SetColor(const CFlatButtonColorInfo& color) {
    m_color = color;
    update();
}

void CFlatButton::SetImage(const QIcon& image) {
    m_image = image;
    update();
}

void CFlatButton::SetImageSize(const QSize& size) {
    m_imageSize = size;
    // The image size feeds sizeHint, so the layout is told to ask for it again.
    updateGeometry();
    update();
}

void CFlatButton::SetLook(ELook look, const CDefeasibleSetting& setting) {
    // The normal look is kept in m_color and m_image, so its slot in m_looks is never written.
    if (look == FLATLOOK_NORMAL)
        return;
    m_looks[look] = setting;
    update();
}

const CFlatButton::CDefeasibleSetting& CFlatButton::GetLook(ELook look) const {
    return m_looks[look];
}

void CFlatButton::SetFocusColor(const CFlatButtonColorInfo& color) {
    m_focus = color;
    update();
}

void CFlatButton::SetOn(bool on) {
    // Returns early so that setting the same state again schedules no repaint.
    if (m_on == on)
        return;
    m_on = on;
    update();
}

void CFlatButton::SetDrawer(const IFlatButtonDrawer* drawer) {
    m_drawer = drawer;
    update();
}

// e.g. a disabled button under the mouse gets FLATLOOK_DISABLED, and a pressed button that is on
// gets FLATLOOK_ON.
CFlatButton::ELook CFlatButton::SelectLook(bool disabled, bool on, bool pressed, bool hot) {
    if (disabled)
        return FLATLOOK_DISABLED;
    if (on)
        return FLATLOOK_ON;
    if (pressed)
        return FLATLOOK_PRESSED;
    if (hot)
        return FLATLOOK_HOT;
    return FLATLOOK_NORMAL;
}

CFlatButton::ELook CFlatButton::CurrentLook() const {
    return SelectLook(!isEnabled(), m_on, isDown(), m_hot);
}

CFlatButtonDrawInfo CFlatButton::MakeDrawInfo() const {
    CFlatButtonDrawInfo info;
    info.color = m_color;
    info.image = m_image;
    const ELook look = CurrentLook();
    // The normal look or a look that is off keeps the base colour and image; otherwise each part
    // is replaced only when its flag is set, e.g. useColor alone keeps the base image.
    if (look != FLATLOOK_NORMAL && !m_looks[look].off) {
        const CDefeasibleSetting& setting = m_looks[look];
        if (setting.useColor)
            info.color = setting.color;
        if (setting.useImage)
            info.image = setting.image;
    }
    info.imageSize = m_imageSize;
    info.focused = hasFocus();
    info.focus = m_focus;
    info.text = text();
    info.font = font();
    return info;
}

QSize CFlatButton::sizeHint() const {
    const QFontMetrics metrics(font());
    const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    // Width is the wider of image and text plus 16; height adds the text line at 4/3 of the font
    // height when there is text, plus 16; e.g. a 32 x 32 image with no text gives 48 x 48.
    return QSize(qMax(m_imageSize.width(), textWidth) + 16,
                 m_imageSize.height() + (text().isEmpty() ? 0 : metrics.height() * 4 / 3) + 16);
}

void CFlatButton::paintEvent(QPaintEvent*) {
    // Drawn pixel by pixel off screen, so that border lines fall on whole device pixels at
    // any scale, then put on the widget in one piece.
    const qreal ratio = devicePixelRatioF();
    QImage buffer(QSize(qRound(width() * ratio), qRound(height() * ratio)),
                  QImage::Format_ARGB32_Premultiplied);
    // A zero-sized widget or a failed allocation yields a null image, and nothing is drawn.
    if (buffer.isNull())
        return;
    buffer.fill(Qt::black);
    (m_drawer ? *m_drawer : UsualDrawer()).Draw(buffer, ratio, MakeDrawInfo());
    // Set only after drawing, so the drawer works in device pixels and drawImage shows the buffer
    // at logical size.
    buffer.setDevicePixelRatio(ratio);
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), buffer);
}

void CFlatButton::enterEvent(QEnterEvent* event) {
    m_hot = true;
    update();
    QAbstractButton::enterEvent(event);
}

void CFlatButton::leaveEvent(QEvent* event) {
    m_hot = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void CFlatButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}

void CFlatButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace UI
