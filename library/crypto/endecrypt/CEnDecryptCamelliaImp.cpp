#include "library/crypto/endecrypt/CEnDecryptCamelliaImp.h"

#include "library/crypto/EnDecryptError.h"
#include "library/crypto/endecrypt/ByteOrder.h"
#include "library/crypto/endecrypt/CamelliaTables.h"
#include "library/utility/SecureWipe.h"

#include <bit>

namespace VRAXLibV3 {

using namespace EnDecrypt;
using EnDecrypt::CamelliaTables::SP;
using SKeyTable = CEnDecryptCamelliaImp::SKeyTable;

namespace {

constexpr std::uint64_t SIGMA[6] = {
    0xA09E667F3BCC908BULL, 0xB67AE8584CAA73B2ULL, 0xC6EF372FE94F82BEULL,
    0x54FF53A5F1D36F1CULL, 0x10E527FADE682D1DULL, 0xB05688C2B3E6C1FDULL,
};

inline std::uint64_t F(std::uint64_t x, std::uint64_t k) {
    x ^= k;
    return SP[0][x >> 56] ^ SP[1][(x >> 48) & 0xFF] ^ SP[2][(x >> 40) & 0xFF] ^
           SP[3][(x >> 32) & 0xFF] ^ SP[4][(x >> 24) & 0xFF] ^ SP[5][(x >> 16) & 0xFF] ^
           SP[6][(x >> 8) & 0xFF] ^ SP[7][x & 0xFF];
}

inline std::uint64_t FL(std::uint64_t x, std::uint64_t k) {
    std::uint32_t x1 = static_cast<std::uint32_t>(x >> 32);
    std::uint32_t x2 = static_cast<std::uint32_t>(x);
    x2 ^= std::rotl(x1 & static_cast<std::uint32_t>(k >> 32), 1);
    x1 ^= x2 | static_cast<std::uint32_t>(k);
    return (std::uint64_t{x1} << 32) | x2;
}

inline std::uint64_t FLInv(std::uint64_t y, std::uint64_t k) {
    std::uint32_t y1 = static_cast<std::uint32_t>(y >> 32);
    std::uint32_t y2 = static_cast<std::uint32_t>(y);
    y1 ^= y2 | static_cast<std::uint32_t>(k);
    y2 ^= std::rotl(y1 & static_cast<std::uint32_t>(k >> 32), 1);
    return (std::uint64_t{y1} << 32) | y2;
}

// A 128-bit value as two 64-bit halves.
struct U128 {
    std::uint64_t hi;
    std::uint64_t lo;
};

U128 Rotl128(U128 v, int n) {
    if (n >= 64) {
        v = {v.lo, v.hi};
        n -= 64;
    }
    if (n == 0) {
        return v;
    }
    return {(v.hi << n) | (v.lo >> (64 - n)), (v.lo << n) | (v.hi >> (64 - n))};
}

// Encryption of one block held in two halves; GROUPS groups of six rounds.
template <int GROUPS>
inline void EncryptHalves(const SKeyTable& t, std::uint64_t& d1, std::uint64_t& d2) {
    d1 ^= t.kw[0];
    d2 ^= t.kw[1];
    for (int g = 0; g < GROUPS; ++g) {
        if (g > 0) {
            d1 = FL(d1, t.ke[2 * g - 2]);
            d2 = FLInv(d2, t.ke[2 * g - 1]);
        }
        for (int j = 0; j < 6; j += 2) {
            d2 ^= F(d1, t.k[6 * g + j]);
            d1 ^= F(d2, t.k[6 * g + j + 1]);
        }
    }
    const std::uint64_t o1 = d2 ^ t.kw[2];
    d2 = d1 ^ t.kw[3];
    d1 = o1;
}

// Decryption: the same network with the subkeys in reverse order.
template <int GROUPS>
inline void DecryptHalves(const SKeyTable& t, std::uint64_t& d1, std::uint64_t& d2) {
    d1 ^= t.kw[2];
    d2 ^= t.kw[3];
    for (int g = GROUPS - 1; g >= 0; --g) {
        for (int j = 5; j > 0; j -= 2) {
            d2 ^= F(d1, t.k[6 * g + j]);
            d1 ^= F(d2, t.k[6 * g + j - 1]);
        }
        if (g > 0) {
            d1 = FL(d1, t.ke[2 * g - 1]);
            d2 = FLInv(d2, t.ke[2 * g - 2]);
        }
    }
    const std::uint64_t o1 = d2 ^ t.kw[0];
    d2 = d1 ^ t.kw[1];
    d1 = o1;
}

// Two blocks decrypted side by side so that their table lookups overlap.
template <int GROUPS>
inline void DecryptHalvesTwice(const SKeyTable& t, std::uint64_t& a1, std::uint64_t& a2,
                               std::uint64_t& b1, std::uint64_t& b2) {
    a1 ^= t.kw[2];
    a2 ^= t.kw[3];
    b1 ^= t.kw[2];
    b2 ^= t.kw[3];
    for (int g = GROUPS - 1; g >= 0; --g) {
        for (int j = 5; j > 0; j -= 2) {
            a2 ^= F(a1, t.k[6 * g + j]);
            b2 ^= F(b1, t.k[6 * g + j]);
            a1 ^= F(a2, t.k[6 * g + j - 1]);
            b1 ^= F(b2, t.k[6 * g + j - 1]);
        }
        if (g > 0) {
            a1 = FL(a1, t.ke[2 * g - 1]);
            a2 = FLInv(a2, t.ke[2 * g - 2]);
            b1 = FL(b1, t.ke[2 * g - 1]);
            b2 = FLInv(b2, t.ke[2 * g - 2]);
        }
    }
    std::uint64_t o = a2 ^ t.kw[0];
    a2 = a1 ^ t.kw[1];
    a1 = o;
    o = b2 ^ t.kw[0];
    b2 = b1 ^ t.kw[1];
    b1 = o;
}

template <int GROUPS>
void EncryptCBCLoop(const SKeyTable& t, const std::uint8_t* in, std::uint8_t* out,
                    std::size_t blocks, std::uint8_t* chain) {
    std::uint64_t c1 = LoadBE64(chain);
    std::uint64_t c2 = LoadBE64(chain + 8);
    for (std::size_t b = 0; b < blocks; ++b, in += 16, out += 16) {
        c1 ^= LoadBE64(in);
        c2 ^= LoadBE64(in + 8);
        EncryptHalves<GROUPS>(t, c1, c2);
        StoreBE64(out, c1);
        StoreBE64(out + 8, c2);
    }
    StoreBE64(chain, c1);
    StoreBE64(chain + 8, c2);
}

template <int GROUPS>
void DecryptCBCLoop(const SKeyTable& t, const std::uint8_t* in, std::uint8_t* out,
                    std::size_t blocks, std::uint8_t* chain) {
    std::uint64_t p1 = LoadBE64(chain);
    std::uint64_t p2 = LoadBE64(chain + 8);
    // Both input blocks are read before either output is written, so in == out works.
    for (; blocks >= 2; blocks -= 2, in += 32, out += 32) {
        const std::uint64_t c1 = LoadBE64(in);
        const std::uint64_t c2 = LoadBE64(in + 8);
        const std::uint64_t c3 = LoadBE64(in + 16);
        const std::uint64_t c4 = LoadBE64(in + 24);
        std::uint64_t a1 = c1, a2 = c2, b1 = c3, b2 = c4;
        DecryptHalvesTwice<GROUPS>(t, a1, a2, b1, b2);
        StoreBE64(out, a1 ^ p1);
        StoreBE64(out + 8, a2 ^ p2);
        StoreBE64(out + 16, b1 ^ c1);
        StoreBE64(out + 24, b2 ^ c2);
        p1 = c3;
        p2 = c4;
    }
    if (blocks == 1) {
        const std::uint64_t c1 = LoadBE64(in);
        const std::uint64_t c2 = LoadBE64(in + 8);
        std::uint64_t a1 = c1, a2 = c2;
        DecryptHalves<GROUPS>(t, a1, a2);
        StoreBE64(out, a1 ^ p1);
        StoreBE64(out + 8, a2 ^ p2);
        p1 = c1;
        p2 = c2;
    }
    StoreBE64(chain, p1);
    StoreBE64(chain + 8, p2);
}

} // namespace

CEnDecryptCamelliaImp::CEnDecryptCamelliaImp() : CEnDecryptImp(BLOCK_SIZE) {}

CEnDecryptCamelliaImp::~CEnDecryptCamelliaImp() {
    utility::SecureWipe(&m_table, sizeof(m_table));
}

std::int32_t CEnDecryptCamelliaImp::SetKey(const std::uint8_t* key, std::uint32_t keyLength,
                                           std::uint32_t blockSize) {
    if (keyLength != 16 && keyLength != 24 && keyLength != 32) {
        throw ENDECRYPT_E_KEY_LENGTH;
    }
    if (blockSize != BLOCK_SIZE) {
        throw ENDECRYPT_E_LENGTH;
    }
    if (key == nullptr) {
        throw ENDECRYPT_E_KEY_LENGTH;
    }
    StoreLengths(keyLength, blockSize);
    utility::SecureWipe(&m_table, sizeof(m_table));

    const U128 kl = {LoadBE64(key), LoadBE64(key + 8)};
    U128 kr = {0, 0};
    if (keyLength == 24) {
        const std::uint64_t right = LoadBE64(key + 16);
        kr = {right, ~right};
    } else if (keyLength == 32) {
        kr = {LoadBE64(key + 16), LoadBE64(key + 24)};
    }

    std::uint64_t d1 = kl.hi ^ kr.hi;
    std::uint64_t d2 = kl.lo ^ kr.lo;
    d2 ^= F(d1, SIGMA[0]);
    d1 ^= F(d2, SIGMA[1]);
    d1 ^= kl.hi;
    d2 ^= kl.lo;
    d2 ^= F(d1, SIGMA[2]);
    d1 ^= F(d2, SIGMA[3]);
    const U128 ka = {d1, d2};
    d1 ^= kr.hi;
    d2 ^= kr.lo;
    d2 ^= F(d1, SIGMA[4]);
    d1 ^= F(d2, SIGMA[5]);
    const U128 kb = {d1, d2};

    SKeyTable& t = m_table;
    auto put = [](std::uint64_t* pair, U128 v) {
        pair[0] = v.hi;
        pair[1] = v.lo;
    };
    put(&t.kw[0], kl);
    if (keyLength == 16) {
        put(&t.k[0], ka);
        put(&t.k[2], Rotl128(kl, 15));
        put(&t.k[4], Rotl128(ka, 15));
        put(&t.ke[0], Rotl128(ka, 30));
        put(&t.k[6], Rotl128(kl, 45));
        t.k[8] = Rotl128(ka, 45).hi;
        t.k[9] = Rotl128(kl, 60).lo;
        put(&t.k[10], Rotl128(ka, 60));
        put(&t.ke[2], Rotl128(kl, 77));
        put(&t.k[12], Rotl128(kl, 94));
        put(&t.k[14], Rotl128(ka, 94));
        put(&t.k[16], Rotl128(kl, 111));
        put(&t.kw[2], Rotl128(ka, 111));
        m_groups = 3;
    } else {
        put(&t.k[0], kb);
        put(&t.k[2], Rotl128(kr, 15));
        put(&t.k[4], Rotl128(ka, 15));
        put(&t.ke[0], Rotl128(kr, 30));
        put(&t.k[6], Rotl128(kb, 30));
        put(&t.k[8], Rotl128(kl, 45));
        put(&t.k[10], Rotl128(ka, 45));
        put(&t.ke[2], Rotl128(kl, 60));
        put(&t.k[12], Rotl128(kr, 60));
        put(&t.k[14], Rotl128(kb, 60));
        put(&t.k[16], Rotl128(kl, 77));
        put(&t.ke[4], Rotl128(ka, 77));
        put(&t.k[18], Rotl128(kr, 94));
        put(&t.k[20], Rotl128(ka, 94));
        put(&t.k[22], Rotl128(kl, 111));
        put(&t.kw[2], Rotl128(kb, 111));
        m_groups = 4;
    }
    return 0;
}

std::int32_t CEnDecryptCamelliaImp::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    std::uint64_t d1 = LoadBE64(in);
    std::uint64_t d2 = LoadBE64(in + 8);
    if (m_groups == 3) {
        EncryptHalves<3>(m_table, d1, d2);
    } else {
        EncryptHalves<4>(m_table, d1, d2);
    }
    StoreBE64(out, d1);
    StoreBE64(out + 8, d2);
    return 0;
}

std::int32_t CEnDecryptCamelliaImp::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    std::uint64_t d1 = LoadBE64(in);
    std::uint64_t d2 = LoadBE64(in + 8);
    if (m_groups == 3) {
        DecryptHalves<3>(m_table, d1, d2);
    } else {
        DecryptHalves<4>(m_table, d1, d2);
    }
    StoreBE64(out, d1);
    StoreBE64(out + 8, d2);
    return 0;
}

void CEnDecryptCamelliaImp::EncryptCBC(const std::uint8_t* in, std::uint8_t* out,
                                       std::size_t blocks, std::uint8_t* chain) {
    if (m_groups == 3) {
        EncryptCBCLoop<3>(m_table, in, out, blocks, chain);
    } else {
        EncryptCBCLoop<4>(m_table, in, out, blocks, chain);
    }
}

void CEnDecryptCamelliaImp::DecryptCBC(const std::uint8_t* in, std::uint8_t* out,
                                       std::size_t blocks, std::uint8_t* chain) {
    if (m_groups == 3) {
        DecryptCBCLoop<3>(m_table, in, out, blocks, chain);
    } else {
        DecryptCBCLoop<4>(m_table, in, out, blocks, chain);
    }
}

} // namespace VRAXLibV3
