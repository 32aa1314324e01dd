#include "app/crypto/RandomBytes.h"

#include "app/crypto/CipherParameter.h"
#include "app/utility/ObjectModel.h"
#include "library/crypto/random/CGeneratorImpl.h"
#include "library/utility/CreateObject.h"

namespace Crypto {

void GenerateRandomBytes(void* out, std::uint32_t length) {
    using Generator = VRAXLibV3::Random::RandomDeviceMT19937::CGeneratorImpl;
    utility::CObjectRelease<VRAXLibV3::Random::IGenerator*> generator(
        utility::CreateObject<Generator>());
    if (!generator || !generator->Generate(out, length)) {
        ThrowCryptoError();
    }
}

} // namespace Crypto
