#include "library/crypto/random/CGeneratorImpl.h"

#include <cstdlib>
#include <random>
#include <sys/random.h>

namespace VRAXLibV3::Random {

bool RandomDeviceMT19937::CGeneratorImpl::Generate(void* out, std::uint32_t length) {
    if (out == nullptr && length != 0) {
        return false;
    }
    std::uint32_t seed = 0;
    if (::getrandom(&seed, sizeof(seed), 0) != static_cast<ssize_t>(sizeof(seed))) {
        return false;
    }
    std::mt19937 engine(seed);
    auto* p = static_cast<std::uint8_t*>(out);
    std::uint32_t written = 0;
    while (written < length) {
        const std::uint32_t value = engine();
        for (int i = 0; i < 4 && written < length; ++i) {
            p[written++] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    }
    return true;
}

bool rand::CGeneratorImpl::Generate(void* out, std::uint32_t length) {
    for (int i = 0; i < 100; ++i) {
        (void)std::rand();
    }
    auto* p = static_cast<std::uint8_t*>(out);
    for (std::uint32_t i = 0; i < length; ++i) {
        p[i] = static_cast<std::uint8_t>(std::rand() % 255);
    }
    return true;
}

} // namespace VRAXLibV3::Random
