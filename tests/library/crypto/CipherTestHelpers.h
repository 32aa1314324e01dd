#pragma once
#include "library/crypto/EnDecryptError.h"
#include "library/crypto/endecrypt/CEnDecrypt.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace CipherTest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

inline std::string ToHex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

inline Bytes RandomBytes(std::mt19937& rng, std::size_t size) {
    Bytes out(size);
    for (auto& b : out) {
        b = static_cast<std::uint8_t>(rng());
    }
    return out;
}

// Reverses the bytes of each 4-byte word: converts between the library's Blowfish block order
// (little-endian halves) and the reference order (big-endian halves).
inline Bytes SwapHalves(Bytes data) {
    for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
        std::swap(data[i], data[i + 3]);
        std::swap(data[i + 1], data[i + 2]);
    }
    return data;
}

// The error value a call throws, or 0 when it returns normally.
template <class F> std::uint32_t ThrownError(F&& call) {
    try {
        call();
    } catch (VRAXLibV3::_tagENDECRYPTERROR error) {
        return error;
    }
    return 0;
}

inline std::uint32_t BlockSizeOf(std::uint32_t algorithm) {
    return algorithm == VRAXLibV3::ENDECRYPT_ALG_BLOWFISH ? 8 : 16;
}

// A keyed cipher with its vector set, ready for Encrypt/Decrypt.
inline void Prepare(VRAXLibV3::CEnDecrypt& cipher, std::uint32_t algorithm, std::uint32_t mode,
                    const Bytes& key, const Bytes& iv) {
    VRAXLibV3::CEnDecrypt::Create(algorithm, mode, cipher);
    cipher.SetKey(key.data(), static_cast<std::uint32_t>(key.size()), BlockSizeOf(algorithm));
    cipher.SetIV(iv.empty() ? nullptr : iv.data(), static_cast<std::uint32_t>(iv.size()));
}

} // namespace CipherTest
