#pragma once
#include "app/crypto/CHashCryptoAPIImpl.h"
#include "library/utility/CreateObject.h"

namespace Crypto {

class CHashCryptoAPISHA256Impl final : public CHashCryptoAPIImpl,
                                       public utility::CObjectImpl<CHashCryptoAPISHA256Impl> {
public:
    static constexpr std::size_t HASH_LENGTH = 32;

    // A new hash object with one reference; null when memory runs out.
    static CHashCryptoAPISHA256Impl* Create();

    VRAX_IMPLEMENT_REFCOUNT(CHashCryptoAPISHA256Impl)
    std::size_t GetHashLength() const override { return HASH_LENGTH; }
    bool AcquireProvider() override;
    bool CreateHash() override;

private:
    template <class T, class... TArgs> friend T* VRAXLibV3::utility::CreateObject(TArgs&&...);
    CHashCryptoAPISHA256Impl() = default;
};

} // namespace Crypto
