#pragma once
#include "app/crypto/CCipherCryptoAPIImpl.h"
#include "library/utility/CreateObject.h"

namespace Crypto {

// AES-128/192/256 (by key length) in ECB or CBC.
class CCipherCryptoAPIAESImpl final : public CCipherCryptoAPIImpl,
                                      public utility::CObjectImpl<CCipherCryptoAPIAESImpl> {
public:
    static constexpr std::uint32_t BLOCK_LENGTH = 16;

    // A new cipher with one reference and no provider yet; null when memory runs out.
    static CCipherCryptoAPIAESImpl* Create();

    VRAX_IMPLEMENT_REFCOUNT(CCipherCryptoAPIAESImpl)
    void AcquireProvider() override;
    void ImportKey(const CipherParameter& parameter) override;

protected:
    const EVP_CIPHER* SelectAlgorithm(std::uint32_t chainMode) const override;

private:
    template <class T, class... TArgs> friend T* VRAXLibV3::utility::CreateObject(TArgs&&...);
    CCipherCryptoAPIAESImpl() = default;

    std::uint32_t m_keyLength = 0;
};

} // namespace Crypto
