#pragma once
#include "app/crypto/IStringCipher.h"
#include "library/utility/CreateObject.h"

namespace Crypto {

// Hexadecimal text, high nibble first. Decoding accepts either case; encoding writes the case
// that UpperCase selects (the application always asks for upper case).
class CStringCipherHexStringImpl final : public IStringCipher,
                                         public utility::CObjectImpl<CStringCipherHexStringImpl> {
public:
    // A new codec with one reference; null when memory runs out.
    static CStringCipherHexStringImpl* Create(bool upperCase = true);

    VRAX_IMPLEMENT_REFCOUNT(CStringCipherHexStringImpl)
    int DecodeA(const char* text, std::size_t textLength, std::uint8_t* out,
                std::size_t* outLength) const override;
    int DecodeW(const wchar_t* text, std::size_t textLength, std::uint8_t* out,
                std::size_t* outLength) const override;
    int EncodeA(const std::uint8_t* data, std::size_t dataLength, char* out,
                std::size_t* outLength) const override;
    int EncodeW(const std::uint8_t* data, std::size_t dataLength, wchar_t* out,
                std::size_t* outLength) const override;

    std::uint8_t UpperCase = 1;

private:
    template <class T, class... TArgs> friend T* VRAXLibV3::utility::CreateObject(TArgs&&...);
    CStringCipherHexStringImpl() = default;
};

} // namespace Crypto
