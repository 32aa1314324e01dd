#pragma once
#include <array>
#include <cstdint>

namespace UI {

// The 24 colours offered for the top-menu buttons, in the picker's order (four rows of six),
// as 0x00BBGGRR values like the settings store them.
class CColorTable {
public:
    static constexpr int COUNT = 24;
    static constexpr int COLUMNS = 6;
    // The entry chosen when a stored colour is not in the table (the default colour).
    static constexpr int FALLBACK_INDEX = 3;

    static std::uint32_t At(int index);
    // The index of value, or -1.
    static int IndexOf(std::uint32_t value);
};

} // namespace UI
