#include "app/ui/controls/CTabFrameStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOption>
#include <QTabWidget>
#include <QtMath>

namespace UI {

namespace {

bool IsFractional(qreal scale) {
    return !qFuzzyCompare(scale, qreal(qRound(scale)));
}

} // namespace

void CTabFrameStyle::Apply(QTabWidget* tabs) {
    auto* style = new CTabFrameStyle(QApplication::style()->name());
    style->setParent(tabs);
    tabs->setStyle(style);
}

void CTabFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const QTransform device = painter->deviceTransform();
    const qreal scale = device.m11();
    if (element != PE_FrameTabWidget || device.isRotating() || !IsFractional(scale)) {
        return;
    }
    // The left edge again, on the first column of device pixels the widget owns (the other
    // edges show once the page stands clear of them, see subElementRect).
    const QRectF frame = device.mapRect(QRectF(option->rect));
    const int left = qCeil(frame.left() - 0.01);
    const int top = qCeil(frame.top() - 0.01);
    const int bottom = qFloor(frame.bottom() + 0.01) - 1;
    painter->save();
    painter->setWorldTransform(device.inverted() * painter->worldTransform());
    painter->setRenderHint(QPainter::Antialiasing, false);
    // The outline colour of Qt's Fusion style, the style of the desktops that show the fault.
    painter->setPen(QPen(option->palette.color(QPalette::Window).darker(140), 0));
    painter->drawLine(QPoint(left, top), QPoint(left, bottom));
    painter->restore();
}

QRect CTabFrameStyle::subElementRect(SubElement element, const QStyleOption* option,
                                     const QWidget* widget) const {
    QRect rect = QProxyStyle::subElementRect(element, option, widget);
    if (element == SE_TabWidgetTabContents && widget != nullptr &&
        IsFractional(widget->devicePixelRatioF())) {
        rect.adjust(1, 1, -1, -1);
    }
    return rect;
}

} // namespace UI
