/*
 * Holds the picker's fixed list of COUNT colours, each packed with red in the low byte, green next
 * and blue above, and maps between positions and values.
 */
#include "app/ui/settings/CColorTable.h"

namespace UI {

namespace {

// For example, Rgb(1, 2, 3) = 0x030201.
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return r | (g << 8) | (b << 16);
}

// Entry k of the picker, k = 0..23 (id 1057 + k).
constexpr std::array<std::uint32_t, CColorTable::COUNT> COLORS = {
    Rgb(255, 185, 0),   Rgb(239, 105, 80),  Rgb(194, 57, 179), Rgb(0, 120, 215),
    Rgb(0, 204, 106),   Rgb(118, 118, 118), Rgb(255, 140, 0),  Rgb(232, 17, 35),
    Rgb(135, 100, 184), Rgb(0, 99, 177),    Rgb(0, 178, 148),  Rgb(132, 117, 69),
    Rgb(247, 99, 12),   Rgb(234, 0, 94),    Rgb(116, 77, 169), Rgb(142, 140, 216),
    Rgb(73, 130, 5),    Rgb(126, 115, 95),  Rgb(202, 80, 16),  Rgb(195, 0, 82),
    Rgb(136, 23, 152),  Rgb(107, 105, 214), Rgb(16, 124, 16),  Rgb(76, 74, 72),
};

} // namespace

std::uint32_t CColorTable::At(int index) {
    // at() throws std::out_of_range for an index outside 0..COUNT-1; a negative index becomes huge
    // after the cast.
    return COLORS.at(static_cast<std::size_t>(index));
}

// Linear search: returns the first matching position, or -1 for a colour not in the list.
int CColorTable::IndexOf(std::uint32_t value) {
    for (int k = 0; k < COUNT; ++k) {
        if (COLORS[static_cast<std::size_t>(k)] == value) {
            return k;
        }
    }
    return -1;
}

} // namespace UI
