#pragma once
#include <cstdint>

namespace VRAX {

// A yes/no value of the settings; the settings file stores it as 1 or 0, and only the reader
// and the writer of that file see those numbers.
enum SETTING_SWITCH : std::int32_t {
    SETTING_OFF = 0,
    SETTING_ON = 1,
};

// The switch for a check box's state or another yes/no.
constexpr SETTING_SWITCH SettingSwitchOf(bool on) {
    return on ? SETTING_ON : SETTING_OFF;
}

} // namespace VRAX
