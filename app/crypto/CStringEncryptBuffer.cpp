#include "app/crypto/CStringEncryptBuffer.h"

#include "app/crypto/RandomBytes.h"
#include "library/utility/SecureWipe.h"

namespace VRAX {

CStringEncryptBuffer::CStringEncryptBuffer() {
    std::uint8_t material[48];
    Crypto::GenerateRandomBytes(material, sizeof(material));
    SetKey(material, 32);
    SetIV(material + 32, 16);
    VRAXLibV3::utility::SecureWipe(material, sizeof(material));
}

CStringEncryptBuffer::CStringEncryptBuffer(const CStringEncryptBuffer& other)
    : CStringEncryptBuffer() {
    secure::CEncryptBuffer<secure::STL::wstring>::operator=(other);
}

} // namespace VRAX
