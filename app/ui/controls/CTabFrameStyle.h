#pragma once
#include <QProxyStyle>
#include <QString>

class QTabWidget;

namespace UI {

// The program's style for one tab widget, drawing its page frame whole at fractional scales.
// There a tab widget often starts half a device pixel into its window (11 pixels at 1.5x):
// the style draws the frame's outer line at that half pixel, which falls outside the widget's
// clip, and the page, rounded outwards, paints over the lines' other halves, so the left edge
// vanished and the bottom one nearly did. The page stands one pixel further in, and the left
// edge is drawn again on the first device pixels the widget owns.
class CTabFrameStyle final : public QProxyStyle {
    Q_OBJECT
public:
    // Gives tabs this style over the application's own; the style belongs to tabs.
    static void Apply(QTabWidget* tabs);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;

private:
    explicit CTabFrameStyle(const QString& key) : QProxyStyle(key) {}
};

} // namespace UI
