#include "app/crypto/SecureWipe.h"

#include <openssl/crypto.h>

namespace secure {

void Wipe(void* block, std::size_t bytes) noexcept {
    OPENSSL_cleanse(block, bytes);
}

bool EqualConstantTime(const void* a, const void* b, std::size_t bytes) noexcept {
    return CRYPTO_memcmp(a, b, bytes) == 0;
}

} // namespace secure
