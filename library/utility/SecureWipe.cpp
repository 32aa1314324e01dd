#include "library/utility/SecureWipe.h"

#include <string.h>

namespace VRAXLibV3::utility {

void SecureWipe(void* block, std::size_t bytes) noexcept {
    if (block != nullptr && bytes != 0) {
        explicit_bzero(block, bytes);
    }
}

bool EqualConstantTime(const void* a, const void* b, std::size_t bytes) noexcept {
    const auto* x = static_cast<const volatile unsigned char*>(a);
    const auto* y = static_cast<const volatile unsigned char*>(b);
    unsigned char difference = 0;
    for (std::size_t i = 0; i < bytes; ++i) {
        difference |= static_cast<unsigned char>(x[i] ^ y[i]);
    }
    return difference == 0;
}

} // namespace VRAXLibV3::utility
