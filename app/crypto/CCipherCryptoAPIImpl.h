#pragma once

#include <cstdint>

#include "app/crypto/ICipher.h"
#include "app/crypto/SecureAllocator.h"

// OpenSSL's types by their tags; the sources include its headers (their global name UI would
// clash with the desktop program's namespace).
typedef struct evp_cipher_st EVP_CIPHER;
typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace Crypto {

// The cipher over the platform's cryptographic service (OpenSSL EVP here). The "provider" is
// the EVP context; the "key handle" is the imported key with its mode and IV. Padding is
// applied and checked here rather than by EVP, so that a non-final step never holds data
// back and a final step behaves the same with and without padding.
class CCipherCryptoAPIImpl : public ICipher {
public:
    ~CCipherCryptoAPIImpl() override;

    void Initialize(const CipherParameter& parameter) override;
    void Update(const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                std::uint32_t* outLength) override;
    void Final(const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
               std::uint32_t* outLength) override;
    int GetBlockLength() const override;
    void SetOperation(const CipherParameter& parameter) override;
    void SetChainMode(const CipherParameter& parameter) override;
    void SetPadding(const CipherParameter& parameter) override;
    void ReleaseProvider() override;
    void DestroyKey() override;
    void Reset() override;
    void Transform(const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                   std::uint32_t* outLength, bool final) override;

protected:
    CCipherCryptoAPIImpl() = default;

    // The EVP algorithm for the imported key in the given chain mode.
    virtual const EVP_CIPHER* SelectAlgorithm(std::uint32_t chainMode) const = 0;
    // Called by ImportKey of the concrete cipher once it has checked the lengths.
    void StoreKey(const std::uint8_t* key, std::uint32_t keyLength, std::uint32_t blockLength);

    EVP_CIPHER_CTX* m_context = nullptr;

private:
    void BeginMessage();
    std::uint32_t AddPadding(std::uint8_t* buffer, std::uint32_t length,
                             std::uint32_t capacity) const;
    std::uint32_t StripPadding(const std::uint8_t* buffer, std::uint32_t length) const;

    std::uint32_t m_operation = 0;
    bool m_padding = false;
    bool m_hasKey = false;
    bool m_inMessage = false;
    std::uint32_t m_chainMode = 0;
    std::uint32_t m_blockLength = 0;
    secure::STL::bytes m_key;
    secure::STL::bytes m_iv;
};

} // namespace Crypto
