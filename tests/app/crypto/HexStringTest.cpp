/*
 * Tests the hex codec behind IStringCipher in its wide and narrow forms, plus the BytesToHex and
 * HexToBytes helpers. Calls return 0 on success, 1 for odd-length input or a null argument, 2 with
 * the needed size written back when the output is missing or too small, and -1 for a non-hex
 * character. Decoding accepts either case; the encoding case is chosen when the codec is created.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/crypto/CStringCipherHexStringImpl.h"
#include "app/crypto/HexString.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

// The upper flag sets the letter case of encoded output.
utility::CObjectRelease<Crypto::IStringCipher*> Codec(bool upper = true) {
    utility::CObjectRelease<Crypto::IStringCipher*> codec(
        Crypto::CStringCipherHexStringImpl::Create(upper));
    EXPECT_TRUE(codec);
    return codec;
}

} // namespace

TEST(AppHexString, DecodeCases) {
    struct Case {
        std::wstring text;
        int result;
        Bytes bytes; // what is in the output after the call
    };
    const Case cases[] = {
        {L"0a1B", 0, {0x0A, 0x1B}},
        {L"", 0, {}},
        {L"FF00ff", 0, {0xFF, 0x00, 0xFF}},
        {L"0G", -1, {0xEE}},
        {L"abc", 1, {0xEE}},
        {L"12zz", -1, {0x12, 0xEE}}, // bytes before the bad pair stay written
        {L"1\u0661", -1, {0xEE}},    // a non-ASCII digit is not a hex digit
    };
    auto codec = Codec();
    for (const auto& c : cases) {
        // The output starts filled with 0xEE and is one byte longer than needed, so bytes left
        // unwritten stay visible.
        Bytes out(c.text.size() / 2 + 1, 0xEE);
        std::size_t length = out.size();
        EXPECT_EQ(codec->DecodeW(c.text.data(), c.text.size(), out.data(), &length), c.result);
        // Keeps only as many bytes as the case expects. A failed decode leaves 0xEE where nothing
        // was written.
        out.resize(c.bytes.size());
        EXPECT_EQ(out, c.bytes);

        // Narrowing truncates each wide character. The Arabic-Indic digit is skipped because
        // truncation would make it a different character, and DecodeA must give the same result
        // code on the rest.
        const std::string narrow(c.text.begin(), c.text.end());
        if (narrow.size() == c.text.size() && c.text.find(L'\u0661') == std::wstring::npos) {
            Bytes outA(c.text.size() / 2 + 1, 0xEE);
            std::size_t lengthA = outA.size();
            EXPECT_EQ(codec->DecodeA(narrow.data(), narrow.size(), outA.data(), &lengthA),
                      c.result);
        }
    }
}

TEST(AppHexString, EncodeAndSizes) {
    auto upper = Codec(true);
    auto lower = Codec(false);
    const Bytes data = {0xAB, 0x01, 0xcd};
    std::wstring text(6, L'?');
    std::size_t length = text.size();
    // Only the first two bytes are encoded, giving four characters, and length is set to the count
    // written.
    ASSERT_EQ(upper->EncodeW(data.data(), 2, text.data(), &length), 0);
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(text.substr(0, 4), L"AB01");
    std::string narrow(6, '?');
    length = narrow.size();
    ASSERT_EQ(lower->EncodeA(data.data(), 3, narrow.data(), &length), 0);
    EXPECT_EQ(narrow, "ab01cd");

    // Too small or missing output: code 2 with the required size; missing arguments: code 1.
    length = 5;
    // Three bytes need six characters. Five is too few, so the call returns 2 and writes back 6.
    EXPECT_EQ(upper->EncodeW(data.data(), 3, text.data(), &length), 2);
    EXPECT_EQ(length, 6u);
    length = 100;
    EXPECT_EQ(upper->EncodeA(data.data(), 3, nullptr, &length), 2);
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(upper->EncodeA(data.data(), 3, narrow.data(), nullptr), 1);
    EXPECT_EQ(upper->EncodeA(nullptr, 3, narrow.data(), &length), 1);
    Bytes out(1);
    length = 1;
    // Four hex digits need two bytes, but the buffer holds one.
    EXPECT_EQ(upper->DecodeA("0102", 4, out.data(), &length), 2);
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(upper->DecodeA(nullptr, 4, out.data(), &length), 1);
    length = 0;
    // Empty input with null buffers is accepted as an empty result.
    EXPECT_EQ(upper->DecodeA(nullptr, 0, nullptr, &length), 0);
}

TEST(AppHexString, XmlHelpersRoundTripUpperCase) {
    const Bytes data = {0x00, 0x7f, 0x80, 0xfe, 0xff};
    // The helpers always write upper case, whatever the case of their input.
    EXPECT_EQ(Crypto::BytesToHexW(data), L"007F80FEFF");
    EXPECT_EQ(Crypto::BytesToHexA(data), "007F80FEFF");
    Bytes back;
    EXPECT_EQ(Crypto::HexToBytes(std::wstring_view(L"007f80FEff"), back), 0);
    EXPECT_EQ(back, data);
    // "007" has odd length; "0x" has a non-hex character.
    EXPECT_EQ(Crypto::HexToBytes(std::string_view("007"), back), 1);
    EXPECT_EQ(Crypto::HexToBytes(std::string_view("0x"), back), -1);
}
