#pragma once
#include <QtGlobal>

class QWidget;

namespace Graphic::DPI {

// The dots per inch a widget is drawn with. Lengths of the design are given at 96 DPI: Scale
// turns them into the widget's logical pixels (Qt multiplies those by the device pixel ratio),
// DeviceX/DeviceY give the DPI in device pixels for sizes that are drawn pixel by pixel.
class CDPI {
public:
    // The screen the widget is on; the primary screen for nullptr; 96 without any screen.
    explicit CDPI(const QWidget* widget);
    CDPI(int logicalX, int logicalY, qreal ratio);

    int LogicalX() const { return m_x; }
    int LogicalY() const { return m_y; }
    int DeviceX() const { return qRound(m_x * m_ratio); }
    int DeviceY() const { return qRound(m_y * m_ratio); }

    int ScaleX(int value) const { return MulDiv(value, m_x, 96); }
    int ScaleY(int value) const { return MulDiv(value, m_y, 96); }

    // value * numerator / denominator rounded half away from zero (2 at 120 DPI gives 3);
    // -1 for a zero denominator.
    static int MulDiv(int value, int numerator, int denominator);

private:
    int m_x = 96;
    int m_y = 96;
    qreal m_ratio = 1.0;
};

} // namespace Graphic::DPI
