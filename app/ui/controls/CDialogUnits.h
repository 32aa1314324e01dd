#pragma once

class QFont;

namespace UI {

// Dialog units of a font, the way dialog layouts are measured: a horizontal unit is a quarter
// of the font's average character width, a vertical unit an eighth of its height.
class CDialogUnits {
public:
    explicit CDialogUnits(const QFont& font);

    // Logical pixels, rounded half away from zero.
    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;

private:
    int m_baseX = 0;
    int m_baseY = 0;
};

} // namespace UI
