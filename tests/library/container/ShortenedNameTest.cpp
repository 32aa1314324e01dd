/*
 * Tests how names longer than OVFILE_HOST_NAME_MAX UTF-8 bytes are shortened. The start of the
 * name is cut at a whole character, followed by "~", the number, and the extension where it fits.
 * Each result must fit the limit and no longer count as too long.
 */
#include <gtest/gtest.h>

#include "library/container/format/ShortenedName.h"
#include "library/utility/StringConvert.h"

using namespace VRAXLibV3;

// A name too long for the host keeps its start in whole characters, the number and its
// extension, and fits in 255 bytes to the byte where the characters allow it.
TEST(ShortenedNameTest, FitsInWholeCharactersAndKeepsTheExtension) {
    struct CCase {
        const char* name;
        std::wstring given;
        std::uint64_t number;
        std::wstring expected;
    };
    // One character that takes 4 bytes in UTF-8.
    const std::wstring emoji(1, static_cast<wchar_t>(0x1F600)); // 4 bytes
    std::wstring emojis;
    // 70 × 4 = 280 bytes, over the limit.
    for (int i = 0; i < 70; ++i) {
        emojis += emoji;
    }
    // Worked sizes, with 'あ' taking 3 bytes. "~1.txt" is 6 bytes, and 249 / 3 = 83. "~12" is 3
    // bytes, giving 84. The long extension is dropped: "a." plus "~1" leave 251 bytes, which hold
    // 83 characters. Emojis: 249 / 4 = 62, so the result is 254 bytes. For ASCII only ".gz" after
    // the last dot is kept, leaving 250.
    const CCase cases[] = {
        {"Japanese with extension", std::wstring(90, L'あ') + L".txt", 1,
         std::wstring(83, L'あ') + L"~1.txt"},
        {"no extension", std::wstring(90, L'あ'), 12, std::wstring(84, L'あ') + L"~12"},
        {"an extension too long to keep", L"a." + std::wstring(90, L'あ'), 1,
         L"a." + std::wstring(83, L'あ') + L"~1"},
        {"a leading dot is no extension", L"." + std::wstring(90, L'あ'), 1,
         L"." + std::wstring(84, L'あ') + L"~1"},
        {"four-byte characters are never split", emojis + L".png", 2,
         emojis.substr(0, 62) + L"~2.png"},
        {"ASCII", std::wstring(300, L'a') + L".tar.gz", 1, std::wstring(250, L'a') + L"~1.gz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Precondition: every given name is over the limit.
        ASSERT_TRUE(OVFile::IsTooLongForHost(c.given));
        const std::wstring shortened = OVFile::ShortenedName(c.given, c.number);
        EXPECT_EQ(shortened, c.expected);
        EXPECT_LE(utility::ToUtf8(shortened).size(), OVFile::OVFILE_HOST_NAME_MAX);
        EXPECT_FALSE(OVFile::IsTooLongForHost(shortened));
    }
    // 85 × 3 = 255 bytes fits exactly; one more byte does not.
    EXPECT_FALSE(OVFile::IsTooLongForHost(std::wstring(85, L'あ'))); // 255 bytes
    EXPECT_TRUE(OVFile::IsTooLongForHost(std::wstring(85, L'あ') + L"a"));
}
