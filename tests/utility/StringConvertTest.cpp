#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "library/utility/StringConvert.h"

using namespace VRAXLibV3::utility;

namespace {

// UTF-16 names as a container holds them, and the file-system bytes they become. Unpaired
// surrogates keep their unit value; every name comes back unchanged from its bytes.
TEST(StringConvert, Utf16NamesMapToDistinctBytesAndBack) {
    struct CCase {
        std::vector<std::uint16_t> units;
        std::string bytes;
    };
    const CCase cases[] = {
        {{'a'}, "a"},
        {{'a', 0xD800}, "a\xED\xA0\x80"},               // lone high surrogate
        {{'a', 0xDC00}, "a\xED\xB0\x80"},               // lone low surrogate
        {{'a', 0xFFFD}, "a\xEF\xBF\xBD"},               // the replacement character itself
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},         // a pair: one character
        {{0xDE00, 0xD83D}, "\xED\xB8\x80\xED\xA0\xBD"}, // the pair's units reversed
        {{0xDBFF, 'x', 0xDFFF}, "\xED\xAF\xBFx\xED\xBF\xBF"},
        {{0xD800, 0xD800}, "\xED\xA0\x80\xED\xA0\x80"},
    };
    std::set<std::string> seen;
    for (const auto& c : cases) {
        std::vector<std::uint8_t> le;
        for (const auto unit : c.units) {
            le.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            le.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        const std::wstring wide = FromUtf16LE(le.data(), le.size());
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(ToUtf8(wide), c.bytes);
        EXPECT_EQ(FromUtf8(c.bytes), wide);
        EXPECT_EQ(ToUtf16LE(wide), le);
        EXPECT_TRUE(seen.insert(c.bytes).second);
    }
}

TEST(StringConvert, OtherInvalidInputStillBecomesTheReplacementCharacter) {
    const std::pair<std::string, std::wstring> cases[] = {
        {"\xFF", L"\xFFFD"},
        {"a\xC0\xAF", L"a\xFFFD"},       // overlong
        {"\xF4\x90\x80\x80", L"\xFFFD"}, // above U+10FFFF
        {"\xE6\x97", L"\xFFFD"},         // cut short
    };
    for (const auto& [bytes, wide] : cases) {
        EXPECT_EQ(FromUtf8(bytes), wide) << bytes;
    }
    EXPECT_EQ(ToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "\xEF\xBF\xBD");
}

} // namespace
