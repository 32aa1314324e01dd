#include "app/crypto/CHashCryptoAPISHA256Impl.h"

#include <openssl/evp.h>

#include "library/utility/CreateObject.h"

namespace Crypto {

CHashCryptoAPISHA256Impl* CHashCryptoAPISHA256Impl::Create() {
    return VRAXLibV3::utility::CreateObject<CHashCryptoAPISHA256Impl>();
}

bool CHashCryptoAPISHA256Impl::AcquireProvider() {
    if (m_provider == nullptr) {
        m_provider = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    }
    return m_provider != nullptr;
}

bool CHashCryptoAPISHA256Impl::CreateHash() {
    DestroyHash();
    if (m_provider == nullptr) {
        return false;
    }
    m_hash = EVP_MD_CTX_new();
    if (m_hash == nullptr) {
        return false;
    }
    if (EVP_DigestInit_ex2(m_hash, m_provider, nullptr) != 1) {
        DestroyHash();
        return false;
    }
    return true;
}

} // namespace Crypto
