/*
 * Checks conversion between file times and Unix seconds plus nanoseconds in both directions,
 * including times before 1970 and clamping at both ends of the range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "library/utility/FileTime.h"

using namespace VRAXLibV3::utility;

namespace {

// File times both ways, with the ends of the range and times before 1970.
TEST(FileTime, ConvertsBothWaysAndClampsAtTheEnds) {
    constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
    const struct {
        std::uint64_t fileTime;
        std::int64_t seconds;
        std::int64_t nanoseconds;
    } cases[] = {
        {FILETIME_UNIX_EPOCH, 0, 0},
        {FILETIME_UNIX_EPOCH + 15, 0, 1500},
        {FILETIME_UNIX_EPOCH - 1, -1, 999999900},
        {FILETIME_UNIX_EPOCH + 1700000000ull * 10000000ull, 1700000000, 0},
        {0, -11644473600, 0},
        {MAX, 1833029933770, 955161500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileTime);
        // One tick is 100 ns: EPOCH + 15 gives 1500 ns, and EPOCH - 1 gives -1 s with 999999900
        // ns, so seconds round down and nanoseconds stay non-negative.
        const CUnixTime unix = FileTimeToUnix(c.fileTime);
        EXPECT_EQ(unix.seconds, c.seconds);
        EXPECT_EQ(unix.nanoseconds, c.nanoseconds);
        // Every value in the table converts back to exactly its file time.
        EXPECT_EQ(UnixToFileTime(unix.seconds, unix.nanoseconds), c.fileTime);
    }
    // Before file time 0 the result clamps to 0, and past the top it clamps to MAX; negative
    // nanoseconds at the lowest second clamp to 0 as well.
    EXPECT_EQ(UnixToFileTime(-11644473601), 0u);
    EXPECT_EQ(UnixToFileTime(std::numeric_limits<std::int64_t>::min()), 0u);
    EXPECT_EQ(UnixToFileTime(std::numeric_limits<std::int64_t>::max()), MAX);
    EXPECT_EQ(UnixToFileTime(1833029933770, 999999999), MAX);
    EXPECT_EQ(UnixToFileTime(-11644473600, -100), 0u);
}

} // namespace
