/*
 * Supplies the AES parts the base cipher leaves open. These are a fresh OpenSSL context, a key
 * checked to be 16, 24 or 32 bytes with 16-byte blocks, and the EVP cipher picked by key length
 * and chain mode.
 */
#include "app/crypto/CCipherCryptoAPIAESImpl.h"

#include <openssl/evp.h>

#include "library/utility/CreateObject.h"

namespace Crypto {

CCipherCryptoAPIAESImpl* CCipherCryptoAPIAESImpl::Create() {
    return VRAXLibV3::utility::CreateObject<CCipherCryptoAPIAESImpl>();
}

void CCipherCryptoAPIAESImpl::AcquireProvider() {
    // Any earlier context is freed first.
    ReleaseProvider();
    m_context = EVP_CIPHER_CTX_new();
    if (m_context == nullptr) {
        ThrowCryptoError();
    }
}

void CCipherCryptoAPIAESImpl::ImportKey(const CipherParameter& parameter) {
    if (parameter.blockLength != BLOCK_LENGTH || parameter.key == nullptr ||
        (parameter.keyLength != 16 && parameter.keyLength != 24 && parameter.keyLength != 32)) {
        ThrowCryptoError();
    }
    StoreKey(parameter.key, parameter.keyLength, parameter.blockLength);
    m_keyLength = parameter.keyLength;
}

const EVP_CIPHER* CCipherCryptoAPIAESImpl::SelectAlgorithm(std::uint32_t chainMode) const {
    const bool cbc = chainMode == CIPHER_MODE_CBC;
    // A 24-byte key with CBC gives AES-192-CBC; every mode other than CBC gets ECB.
    switch (m_keyLength) {
    case 16:
        return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24:
        return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32:
        return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default:
        // No key has been imported yet, and BeginMessage throws on null.
        return nullptr;
    }
}

} // namespace Crypto
