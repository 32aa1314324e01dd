#pragma once
#include <cstdint>
#include <vector>

#include <QDialog>

#include "app/ui/controls/CFlatButtonSwitcher.h"

namespace UI {
class CColorButton;
}

// The colour picker of the settings: 24 swatches in four rows of six, exactly one of them
// selected (by a click or by moving the focus onto it); OK returns the selected colour.
class CSelectColorDialog : public QDialog {
    Q_OBJECT
public:
    // Opens with the swatch of color selected, or the default colour's swatch when color is
    // not in the table.
    CSelectColorDialog(std::uint32_t color, QWidget* parent = nullptr);

    std::uint32_t GetColor() const;
    int SelectedIndex() const { return m_selected; }
    UI::CColorButton* Swatch(int index) const { return m_swatches.at(index); }

protected:
    // The arrow keys move the choice through the grid (no wrap-around).
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Select(int index);

    std::vector<UI::CColorButton*> m_swatches;
    UI::CFlatButtonSwitcher m_switcher;
    int m_selected = -1;
};
