/*
 * Measures a font once for its horizontal and vertical base units, then converts dialog units to
 * pixels through the DPI class's rounding multiply-divide.
 */
#include "app/ui/controls/CDialogUnits.h"

#include <QFont>
#include <QFontMetrics>

#include "app/ui/controls/CDPI.h"

namespace UI {

CDialogUnits::CDialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The advance of the 52 letters over 26 is twice the average width, halved with rounding: 364
    // pixels gives (14 + 1) / 2 = 7. Each base is at least 1.
    m_baseX = qMax(1, (letters / 26 + 1) / 2);
    m_baseY = qMax(1, metrics.height());
}

int CDialogUnits::ToPixelsX(int units) const {
    return Graphic::DPI::CDPI::MulDiv(units, m_baseX, 4);
}

int CDialogUnits::ToPixelsY(int units) const {
    return Graphic::DPI::CDPI::MulDiv(units, m_baseY, 8);
}

} // namespace UI
