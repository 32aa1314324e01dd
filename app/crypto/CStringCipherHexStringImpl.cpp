#include "app/crypto/CStringCipherHexStringImpl.h"

#include <type_traits>

#include "library/utility/CreateObject.h"

namespace Crypto {

namespace {

// 0..15 for a hexadecimal digit of either case, -1 otherwise (wide characters included).
template <class TChar> int DigitValue(TChar c) {
    const auto code = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<TChar>>(c));
    if (code >= '0' && code <= '9') {
        return static_cast<int>(code - '0');
    }
    if (code >= 'a' && code <= 'f') {
        return static_cast<int>(code - 'a' + 10);
    }
    if (code >= 'A' && code <= 'F') {
        return static_cast<int>(code - 'A' + 10);
    }
    return -1;
}

template <class TChar>
int Decode(const TChar* text, std::size_t textLength, std::uint8_t* out, std::size_t* outLength) {
    if (outLength == nullptr || (text == nullptr && textLength != 0) || textLength % 2 != 0) {
        return STRINGCIPHER_E_ARGUMENT;
    }
    const std::size_t required = textLength / 2;
    if (required != 0 && (out == nullptr || *outLength < required)) {
        *outLength = required;
        return STRINGCIPHER_E_BUFFER_SIZE;
    }
    for (std::size_t i = 0; i < required; ++i) {
        const int high = DigitValue(text[2 * i]);
        const int low = DigitValue(text[2 * i + 1]);
        if (high < 0 || low < 0) {
            return STRINGCIPHER_E_CHARACTER; // bytes before the bad pair stay written
        }
        out[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    *outLength = required;
    return STRINGCIPHER_S_OK;
}

template <class TChar>
int Encode(bool upperCase, const std::uint8_t* data, std::size_t dataLength, TChar* out,
           std::size_t* outLength) {
    if (outLength == nullptr || (data == nullptr && dataLength != 0)) {
        return STRINGCIPHER_E_ARGUMENT;
    }
    if (dataLength > static_cast<std::size_t>(-1) / 2) {
        return STRINGCIPHER_E_ARGUMENT;
    }
    const std::size_t required = dataLength * 2;
    if (required != 0 && (out == nullptr || *outLength < required)) {
        *outLength = required;
        return STRINGCIPHER_E_BUFFER_SIZE;
    }
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    for (std::size_t i = 0; i < dataLength; ++i) {
        out[2 * i] = static_cast<TChar>(digits[data[i] >> 4]);
        out[2 * i + 1] = static_cast<TChar>(digits[data[i] & 0x0F]);
    }
    *outLength = required;
    return STRINGCIPHER_S_OK;
}

} // namespace

CStringCipherHexStringImpl* CStringCipherHexStringImpl::Create(bool upperCase) {
    auto* codec = VRAXLibV3::utility::CreateObject<CStringCipherHexStringImpl>();
    if (codec != nullptr) {
        codec->UpperCase = upperCase ? 1 : 0;
    }
    return codec;
}

int CStringCipherHexStringImpl::DecodeA(const char* text, std::size_t textLength, std::uint8_t* out,
                                        std::size_t* outLength) const {
    return Decode(text, textLength, out, outLength);
}

int CStringCipherHexStringImpl::DecodeW(const wchar_t* text, std::size_t textLength,
                                        std::uint8_t* out, std::size_t* outLength) const {
    return Decode(text, textLength, out, outLength);
}

int CStringCipherHexStringImpl::EncodeA(const std::uint8_t* data, std::size_t dataLength, char* out,
                                        std::size_t* outLength) const {
    return Encode(UpperCase == 1, data, dataLength, out, outLength);
}

int CStringCipherHexStringImpl::EncodeW(const std::uint8_t* data, std::size_t dataLength,
                                        wchar_t* out, std::size_t* outLength) const {
    return Encode(UpperCase == 1, data, dataLength, out, outLength);
}

} // namespace Crypto
