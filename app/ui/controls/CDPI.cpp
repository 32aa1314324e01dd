/*
 * Reads the logical DPI and device pixel ratio of a screen, falling back to 96 and 1.0 when it
 * reports a value of zero or less, and scales integers with a multiply-divide that rounds half
 * away from zero.
 */
#include "app/ui/controls/CDPI.h"

#include <cstdint>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace Graphic::DPI {

CDPI::CDPI(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    // Without any screen the members keep their defaults of 96, 96 and 1.0.
    if (!screen)
        return;
    m_x = qRound(screen->logicalDotsPerInchX());
    m_y = qRound(screen->logicalDotsPerInchY());
    m_ratio = widget ? widget->devicePixelRatioF() : screen->devicePixelRatio();
    if (m_x <= 0 || m_y <= 0 || m_ratio <= 0) {
        m_x = m_y = 96;
        m_ratio = 1.0;
    }
}

CDPI::CDPI(int logicalX, int logicalY, qreal ratio)
    : m_x(logicalX), m_y(logicalY), m_ratio(ratio) {}

int CDPI::MulDiv(int value, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    // The product is taken in 64 bits so value times numerator cannot overflow int: 2 at 120 DPI
    // gives 240, plus half of 96 makes 288, and 288 / 96 = 3.
    const std::int64_t product = std::int64_t(value) * numerator;
    const std::int64_t half = (denominator < 0 ? -std::int64_t(denominator) : denominator) / 2;
    // Rounding is done on magnitudes and the sign put back afterwards, so -2 at 120 DPI gives -3,
    // the mirror of 3.
    const bool negative = (product < 0) != (denominator < 0);
    const std::int64_t magnitude = (product < 0 ? -product : product) + half;
    const std::int64_t quotient =
        magnitude / (denominator < 0 ? -std::int64_t(denominator) : denominator);
    return int(negative ? -quotient : quotient);
}

} // namespace Graphic::DPI
