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
        {{0xD800, 0xDC00}, "\xF0\x90\x80\x80"},         // U+10000, the first beyond the BMP
        {{0xD83C, 0xDFFF}, "\xF0\x9F\x8F\xBF"},         // U+1F3FF: a low unit of DFFF
        {{0xDBFF, 0xDFFF}, "\xF4\x8F\xBF\xBF"},         // U+10FFFF, the last
        {{0xDE00, 0xD83D}, "\xED\xB8\x80\xED\xA0\xBD"}, // the pair's units reversed
        {{0xDBFF, 'x', 0xDFFF}, "\xED\xAF\xBFx\xED\xBF\xBF"},
        {{0xD800, 0xD800}, "\xED\xA0\x80\xED\xA0\x80"},
        // Units in the range that escapes host bytes stay names of their own: never the raw
        // byte, never the character a run of such bytes would spell.
        {{'a', 0xDC80}, "a\xED\xB2\x80"},
        {{'a', 0xDCFF}, "a\xED\xB3\xBF"},
        {{0xDCC3, 0xDCA9}, "\xED\xB3\x83\xED\xB2\xA9"},
        {{0xE9}, "\xC3\xA9"},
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

// Host bytes that are not UTF-8 come back exactly: each such byte is one escaped code point,
// shown as \xNN and never as U+FFFD.
TEST(StringConvert, HostBytesSurviveTheRoundTrip) {
    struct CCase {
        std::string bytes;
        std::wstring wide;
        std::wstring shown;
    };
    const CCase cases[] = {
        {"out\xFFx", L"out\xDCFFx", L"out\\xffx"},
        {"c\xE9.qbox", L"c\xDCE9.qbox", L"c\\xe9.qbox"}, // Latin-1
        {"a\xC0\xAF", L"a\xDCC0\xDCAF", L"a\\xc0\\xaf"}, // overlong
        {"\xF4\x90\x80\x80", L"\xDCF4\xDC90\xDC80\xDC80", L"\\xf4\\x90\\x80\\x80"},
        {"\xE6\x97", L"\xDCE6\xDC97", L"\\xe6\\x97"}, // cut short
        {"\xE6\x97\xA5", L"\x65E5", L"\x65E5"},       // valid
        {"\xED\xB2\x80", std::wstring(1, static_cast<wchar_t>(kLoneUnitBase + 0xDC80)),
         L"\\udc80"}, // a Windows name's lone unit, not the byte 0x80
        {"\x80", L"\xDC80", L"\\x80"},
    };
    std::set<std::wstring> seen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::wstring wide = FromUtf8(c.bytes);
        EXPECT_EQ(wide, c.wide);
        EXPECT_EQ(ToUtf8(wide), c.bytes);
        EXPECT_EQ(ForDisplay(wide), c.shown);
        EXPECT_TRUE(seen.insert(wide).second);
    }
    // Every single byte and every pair of bytes comes back as it was.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string bytes{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(ToUtf8(FromUtf8(bytes)), bytes) << a << ' ' << b;
        }
    }
    EXPECT_EQ(ToUtf8(std::wstring(1, static_cast<wchar_t>(0x120000))), "\xEF\xBF\xBD");
}

} // namespace
