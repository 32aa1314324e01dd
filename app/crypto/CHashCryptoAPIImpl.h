#pragma once

#include "app/crypto/IHash.h"
#include "app/crypto/SecureAllocator.h"

// OpenSSL's types by their tags; the sources include its headers (their global name UI would
// clash with the desktop program's namespace).
typedef struct evp_md_st EVP_MD;
typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace Crypto {

// A digest over the platform's cryptographic service (OpenSSL EVP here): the "provider" is
// the fetched algorithm, the "hash handle" the digest context.
class CHashCryptoAPIImpl : public IHash {
public:
    ~CHashCryptoAPIImpl() override;

    bool Initialize() override;
    bool Update(const void* data, std::size_t length) override;
    bool Finish() override;
    bool GetValue(std::uint8_t* out, std::size_t length) const override;
    void DestroyHash() override;
    void ReleaseProvider() override;

protected:
    CHashCryptoAPIImpl() = default;

    EVP_MD* m_provider = nullptr;
    EVP_MD_CTX* m_hash = nullptr;

private:
    // Digests of PINs and passwords are kept in wiping storage too.
    secure::STL::bytes m_result;
};

} // namespace Crypto
