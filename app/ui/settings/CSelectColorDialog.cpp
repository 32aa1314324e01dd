/*
 * Builds a grid of colour swatches from the colour table and keeps one of them selected in
 * m_selected, which GetColor maps back to a colour. A click, focus landing on a swatch, or an
 * arrow key all end in Select, which also makes that swatch the only tab stop through the
 * switcher. The constructor selects a swatch before the dialog is shown, so m_selected is a valid
 * index from then on.
 */
#include "app/ui/settings/CSelectColorDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ui/settings/CColorButton.h"
#include "app/ui/settings/CColorTable.h"
#include "app/ui/settings/CSettingTexts.h"
#include "app/utility/StringTable.h"

CSelectColorDialog::CSelectColorDialog(std::uint32_t color, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("色の指定"));
    auto* grid = new QGridLayout;
    grid->setSpacing(6);
    for (int k = 0; k < UI::CColorTable::COUNT; ++k) {
        auto* swatch = new UI::CColorButton(this);
        swatch->SetColor(UI::CColorTable::At(k));
        swatch->setObjectName(QStringLiteral("color%1").arg(1057 + k));
        // Row-major placement: with six columns, index 9 lands in row 1, column 3.
        grid->addWidget(swatch, k / UI::CColorTable::COLUMNS, k % UI::CColorTable::COLUMNS);
        connect(swatch, &QAbstractButton::clicked, this, [this, k] { Select(k); });
        // Focus alone selects, so tabbing or setFocus onto a swatch changes the choice just as a
        // click does.
        connect(swatch, &UI::CColorButton::focused, this, [this, k] { Select(k); });
        m_swatches.push_back(swatch);
        m_switcher.Add(swatch);
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(UI::Text(VRAX::PortableTivorn::IDS_CANCEL), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const int index = UI::CColorTable::IndexOf(color);
    // A colour missing from the table falls back to the default entry. This must run before
    // setFocus below, which indexes m_swatches by m_selected.
    Select(index >= 0 ? index : UI::CColorTable::FALLBACK_INDEX);
    m_swatches[static_cast<std::size_t>(m_selected)]->setFocus();
}

std::uint32_t CSelectColorDialog::GetColor() const {
    return UI::CColorTable::At(m_selected);
}

void CSelectColorDialog::Select(int index) {
    m_selected = index;
    // Only the selected swatch is a tab stop; the arrow keys move between the others.
    m_switcher.Switch(m_swatches[static_cast<std::size_t>(index)]);
}

void CSelectColorDialog::keyPressEvent(QKeyEvent* event) {
    const int columns = UI::CColorTable::COLUMNS;
    const int row = m_selected / columns, column = m_selected % columns;
    int next = -1;
    // From index 9 (row 1, column 3), Left gives 8, Right 10, Up 3 and Down 15. At an edge the
    // choice stays: Down from 20 would be 26, which is not below COUNT, so it stays 20.
    switch (event->key()) {
    case Qt::Key_Left:
        next = column > 0 ? m_selected - 1 : m_selected;
        break;
    case Qt::Key_Right:
        next = column + 1 < columns ? m_selected + 1 : m_selected;
        break;
    case Qt::Key_Up:
        next = row > 0 ? m_selected - columns : m_selected;
        break;
    case Qt::Key_Down:
        next = m_selected + columns < UI::CColorTable::COUNT ? m_selected + columns : m_selected;
        break;
    default:
        // Other keys, such as Enter and Escape, keep the dialog's default handling.
        QDialog::keyPressEvent(event);
        return;
    }
    Select(next);
    // Focus follows the selection, so the chosen swatch is the focused one.
    m_swatches[static_cast<std::size_t>(next)]->setFocus(Qt::TabFocusReason);
}
