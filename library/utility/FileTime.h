#pragma once
#include <cstdint>
#include <limits>

namespace VRAXLibV3::utility {

// Containers store times as Windows file times: 100-ns units since 1601-01-01 UTC.
constexpr std::uint64_t FILETIME_UNITS_PER_SECOND = 10000000;
// The file time of 1970-01-01 00:00:00 UTC.
constexpr std::uint64_t FILETIME_UNIX_EPOCH = 116444736000000000ull;

// A time as Unix counts it; nanoseconds is always 0..999999999.
struct CUnixTime {
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;
};

// Any 64-bit file time maps to a Unix time without leaving the range of the arithmetic.
constexpr CUnixTime FileTimeToUnix(std::uint64_t fileTime) {
    CUnixTime time;
    std::int64_t rest = 0;
    if (fileTime >= FILETIME_UNIX_EPOCH) {
        const std::uint64_t units = fileTime - FILETIME_UNIX_EPOCH;
        time.seconds = static_cast<std::int64_t>(units / FILETIME_UNITS_PER_SECOND);
        rest = static_cast<std::int64_t>(units % FILETIME_UNITS_PER_SECOND);
    } else {
        const auto units = -static_cast<std::int64_t>(FILETIME_UNIX_EPOCH - fileTime);
        const auto perSecond = static_cast<std::int64_t>(FILETIME_UNITS_PER_SECOND);
        time.seconds = units / perSecond;
        rest = units % perSecond;
        if (rest < 0) {
            rest += perSecond;
            --time.seconds;
        }
    }
    time.nanoseconds = rest * 100;
    return time;
}

// A Unix time as a file time; times outside the file times' range become its nearest end.
constexpr std::uint64_t UnixToFileTime(std::int64_t seconds, std::int64_t nanoseconds = 0) {
    constexpr auto perSecond = static_cast<std::int64_t>(FILETIME_UNITS_PER_SECOND);
    constexpr auto epochSeconds = static_cast<std::int64_t>(FILETIME_UNIX_EPOCH / perSecond);
    constexpr auto lastSecond = static_cast<std::int64_t>(
        std::numeric_limits<std::uint64_t>::max() / FILETIME_UNITS_PER_SECOND);
    if (seconds < -epochSeconds) {
        return 0;
    }
    if (seconds > lastSecond - epochSeconds) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    const auto since1601 = static_cast<std::uint64_t>(seconds + epochSeconds);
    const auto units = since1601 * FILETIME_UNITS_PER_SECOND;
    const std::int64_t fraction = nanoseconds / 100;
    if (fraction < 0) {
        return units >= static_cast<std::uint64_t>(-fraction)
                   ? units - static_cast<std::uint64_t>(-fraction)
                   : 0;
    }
    const auto add = static_cast<std::uint64_t>(fraction);
    return add > std::numeric_limits<std::uint64_t>::max() - units
               ? std::numeric_limits<std::uint64_t>::max()
               : units + add;
}

} // namespace VRAXLibV3::utility
