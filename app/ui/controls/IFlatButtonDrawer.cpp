/*
 * Paints flat buttons into an off-screen image in layers. The face drawer fills the face colour
 * and draws borders with fillRect, one device pixel at a time, so border widths stay whole pixels.
 * The centre-image drawer switches the buffer to logical pixels while it places the icon and the
 * text, then switches it back. The combined drawer runs the face drawer first and then the image
 * drawer, so the content lies over the face.
 */
#include "app/ui/controls/IFlatButtonDrawer.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace UI {

namespace {

// One line of pixels, solid or dashed; dashes restart at the line's start.
void DrawLine(QPainter& painter, const QColor& color, const QList<int>& dashes, bool horizontal,
              int at, int from, int to) {
    // A solid line is one fill; from and to are both inclusive, so its length is to - from + 1.
    if (dashes.isEmpty()) {
        painter.fillRect(horizontal ? QRect(from, at, to - from + 1, 1)
                                    : QRect(at, from, 1, to - from + 1),
                         color);
        return;
    }
    int position = from;
    // The index cycles through dashes: even entries are drawn, odd entries are gaps. Example:
    // dashes {2, 2} from 0 to 6 fill 0-1 and 4-5, and leave 2-3 and 6 empty.
    for (qsizetype index = 0; position <= to; index = (index + 1) % dashes.size()) {
        // A zero or negative entry still moves one pixel on, so the loop always advances and ends.
        const int length = qMax(1, dashes[index]);
        if (index % 2 == 0) {
            // The last dash is cut off at the line's end.
            const int end = qMin(to, position + length - 1);
            painter.fillRect(horizontal ? QRect(position, at, end - position + 1, 1)
                                        : QRect(at, position, 1, end - position + 1),
                             color);
        }
        position += length;
    }
}

// The border of look in rect: its horizontal lines inward from the top and the bottom, its
// vertical lines inward from the left and the right.
void DrawBorder(QPainter& painter, const QRect& rect, const CFlatButtonColorInfo& look) {
    // Dashes apply only to FLATPEN_USERSTYLE; every other pen style is drawn solid.
    const QList<int> dashes = look.penStyle == FLATPEN_USERSTYLE ? look.dashes : QList<int>();
    // The ring count is capped at half the size, rounded up, so opposite lines meet without
    // crossing. Example: a height of 5 allows 3 horizontal rings, and the third one fills the
    // middle row from both sides.
    for (int i = 0; i < look.borderHorizontal && i < (rect.height() + 1) / 2; ++i) {
        DrawLine(painter, look.borderColor, dashes, true, rect.top() + i, rect.left(),
                 rect.right());
        DrawLine(painter, look.borderColor, dashes, true, rect.bottom() - i, rect.left(),
                 rect.right());
    }
    for (int i = 0; i < look.borderVertical && i < (rect.width() + 1) / 2; ++i) {
        DrawLine(painter, look.borderColor, dashes, false, rect.left() + i, rect.top(),
                 rect.bottom());
        DrawLine(painter, look.borderColor, dashes, false, rect.right() - i, rect.top(),
                 rect.bottom());
    }
}

} // namespace

void CFlatButtonDrawerFaceImpl::Draw(QImage& buffer, qreal, const CFlatButtonDrawInfo& info) const {
    QPainter painter(&buffer);
    const QRect rect = buffer.rect();
    painter.fillRect(rect, info.color.face);
    if (info.color.border)
        DrawBorder(painter, rect, info.color);
    if (!info.focused || !info.focus.border)
        return;
    // Pen styles below FLATPEN_FOCUSRECT draw the focus look as an ordinary border. Higher styles
    // draw it as a one-pixel dotted ring, one pixel inside the edge, whatever widths the focus
    // look has.
    if (info.focus.penStyle < FLATPEN_FOCUSRECT) {
        DrawBorder(painter, rect, info.focus);
        return;
    }
    CFlatButtonColorInfo dotted = info.focus;
    dotted.penStyle = FLATPEN_USERSTYLE;
    dotted.dashes = {1, 1};
    dotted.borderHorizontal = dotted.borderVertical = 1;
    DrawBorder(painter, rect.adjusted(1, 1, -1, -1), dotted);
}

void CFlatButtonDrawerCenterImageImpl::Draw(QImage& buffer, qreal ratio,
                                            const CFlatButtonDrawInfo& info) const {
    const bool hasImage = !info.image.isNull() && !info.imageSize.isEmpty();
    if (!hasImage && info.text.isEmpty())
        return;
    // Logical pixels from here on, so that the image and the text follow the screen's scale.
    buffer.setDevicePixelRatio(ratio);
    {
        QPainter painter(&buffer);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                               QPainter::SmoothPixmapTransform);
        const QRectF area(QPointF(0, 0), QSizeF(buffer.size()) / ratio);
        const QFontMetrics metrics(info.font);
        // The gap is a third of the line height, and only when there is both an image and text.
        const qreal gap = hasImage && !info.text.isEmpty() ? metrics.height() / 3.0 : 0.0;
        const qreal imageHeight = hasImage ? info.imageSize.height() : 0.0;
        const qreal textHeight = info.text.isEmpty() ? 0.0 : metrics.height();
        // The image, the gap and the text are centred as one block. Example: an area 40 high with
        // a 16-pixel image, a 5-pixel gap and a 15-pixel line starts at (40 - 36) / 2 = 2.
        qreal top = area.top() + (area.height() - imageHeight - gap - textHeight) / 2;
        if (hasImage) {
            // The pixmap is requested at the device ratio so the icon is sharp in device pixels,
            // then drawn into its logical rectangle.
            const QPixmap pixmap = info.image.pixmap(info.imageSize, ratio);
            const QPointF origin(area.left() + (area.width() - info.imageSize.width()) / 2, top);
            painter.drawPixmap(QRectF(origin, QSizeF(info.imageSize)), pixmap,
                               QRectF(pixmap.rect()));
            top += imageHeight + gap;
        }
        if (!info.text.isEmpty()) {
            painter.setFont(info.font);
            painter.setPen(info.color.text);
            painter.drawText(QRectF(area.left(), top, area.width(), textHeight),
                             Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, info.text);
        }
    }
    // The inner braces end the painter first; then the ratio goes back to 1, as the interface
    // expects of the buffer.
    buffer.setDevicePixelRatio(1.0);
}

void CFlatButtonDrawerFaceImageImpl::Draw(QImage& buffer, qreal ratio,
                                          const CFlatButtonDrawInfo& info) const {
    m_face.Draw(buffer, ratio, info);
    m_image.Draw(buffer, ratio, info);
}

} // namespace UI
