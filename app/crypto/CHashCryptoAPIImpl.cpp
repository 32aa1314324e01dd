#include "app/crypto/CHashCryptoAPIImpl.h"

#include <openssl/evp.h>

#include <cstring>

namespace Crypto {

CHashCryptoAPIImpl::~CHashCryptoAPIImpl() {
    DestroyHash();
    ReleaseProvider();
}

bool CHashCryptoAPIImpl::Initialize() {
    m_result.clear();
    DestroyHash();
    return AcquireProvider() && CreateHash();
}

bool CHashCryptoAPIImpl::Update(const void* data, std::size_t length) {
    if (m_hash == nullptr || (data == nullptr && length != 0)) {
        return false;
    }
    return EVP_DigestUpdate(m_hash, data, length) == 1;
}

bool CHashCryptoAPIImpl::Finish() {
    m_result.clear();
    if (m_hash == nullptr) {
        return false;
    }
    const int size = EVP_MD_CTX_get_size(m_hash);
    if (size <= 0) {
        return false;
    }
    m_result.assign(static_cast<std::size_t>(size), 0);
    unsigned int produced = 0;
    if (EVP_DigestFinal_ex(m_hash, m_result.data(), &produced) != 1 ||
        produced != static_cast<unsigned int>(size)) {
        m_result.clear();
        return false;
    }
    return true;
}

bool CHashCryptoAPIImpl::GetValue(std::uint8_t* out, std::size_t length) const {
    if (m_result.empty() || out == nullptr || length < m_result.size()) {
        return false;
    }
    std::memcpy(out, m_result.data(), m_result.size());
    return true;
}

void CHashCryptoAPIImpl::DestroyHash() {
    if (m_hash != nullptr) {
        EVP_MD_CTX_free(m_hash);
        m_hash = nullptr;
    }
}

void CHashCryptoAPIImpl::ReleaseProvider() {
    if (m_provider != nullptr) {
        EVP_MD_free(m_provider);
        m_provider = nullptr;
    }
}

} // namespace Crypto
