#pragma once
#include <cstdint>

#include <QColor>
#include <QList>

namespace UI {

// How a border line is drawn.
enum EFlatButtonPenStyle {
    FLATPEN_SOLID = 0,      // solid lines
    FLATPEN_USERSTYLE = 7,  // lines dashed with the dash pattern
    FLATPEN_FOCUSRECT = 16, // focus look only: a dotted rectangle one pixel inside the edge
};

// One look of a flat button. Border thicknesses count device pixels: that many lines inward
// from the top and bottom edges (horizontal) and from the left and right edges (vertical).
struct CFlatButtonColorInfo {
    QColor face = Qt::black;
    QColor text = Qt::white;
    bool border = false;
    int borderHorizontal = 0;
    int borderVertical = 0;
    QColor borderColor = Qt::black;
    int penStyle = FLATPEN_SOLID;
    QList<int> dashes; // on, off, on, off ... in pixels, for FLATPEN_USERSTYLE

    bool operator==(const CFlatButtonColorInfo&) const = default;

    // The settings keep colours as 0x00BBGGRR values.
    static QColor FromColorRef(std::uint32_t colorRef) {
        return QColor(int(colorRef & 0xFF), int((colorRef >> 8) & 0xFF),
                      int((colorRef >> 16) & 0xFF));
    }
};

} // namespace UI
