#include "library/crypto/endecrypt/CEnDecryptBlowFishImp.h"

#include "library/crypto/EnDecryptError.h"
#include "library/crypto/endecrypt/BlowFishInitialValues.h"
#include "library/crypto/endecrypt/ByteOrder.h"
#include "library/utility/SecureWipe.h"

#include <cstring>

namespace VRAXLibV3 {

using namespace EnDecrypt;

namespace {

inline std::uint32_t F(const std::uint32_t* s, std::uint32_t x) {
    return ((s[x >> 24] + s[256 + ((x >> 16) & 0xFF)]) ^ s[512 + ((x >> 8) & 0xFF)]) +
           s[768 + (x & 0xFF)];
}

// Sixteen rounds without the swaps: `a` enters as the left half and leaves as the right one.
// `p` points at the first P entry used; STEP = -1 walks the array backwards for decryption.
template <int STEP>
inline void Rounds(const std::uint32_t* p, const std::uint32_t* s, std::uint32_t& left,
                   std::uint32_t& right) {
    std::uint32_t a = left ^ p[0];
    std::uint32_t b = right;
    for (int i = 1; i < 17; i += 2) {
        b ^= F(s, a) ^ p[STEP * i];
        a ^= F(s, b) ^ p[STEP * (i + 1)];
    }
    left = b ^ p[STEP * 17];
    right = a;
}

// Two independent blocks interleaved, so the table loads of one overlap the other's.
template <int STEP>
inline void RoundsTwice(const std::uint32_t* p, const std::uint32_t* s, std::uint32_t& left0,
                        std::uint32_t& right0, std::uint32_t& left1, std::uint32_t& right1) {
    std::uint32_t a0 = left0 ^ p[0];
    std::uint32_t b0 = right0;
    std::uint32_t a1 = left1 ^ p[0];
    std::uint32_t b1 = right1;
    for (int i = 1; i < 17; i += 2) {
        b0 ^= F(s, a0) ^ p[STEP * i];
        b1 ^= F(s, a1) ^ p[STEP * i];
        a0 ^= F(s, b0) ^ p[STEP * (i + 1)];
        a1 ^= F(s, b1) ^ p[STEP * (i + 1)];
    }
    left0 = b0 ^ p[STEP * 17];
    right0 = a0;
    left1 = b1 ^ p[STEP * 17];
    right1 = a1;
}

} // namespace

CEnDecryptBlowFishImp::CEnDecryptBlowFishImp()
    : CEnDecryptImp(BLOCK_SIZE), m_p(new std::uint32_t[P_WORDS]()),
      m_s(new std::uint32_t[S_WORDS]()) {}

CEnDecryptBlowFishImp::~CEnDecryptBlowFishImp() {
    Wipe();
}

void CEnDecryptBlowFishImp::Wipe() {
    utility::SecureWipe(m_p.get(), P_WORDS * sizeof(std::uint32_t));
    utility::SecureWipe(m_s.get(), S_WORDS * sizeof(std::uint32_t));
}

std::int32_t CEnDecryptBlowFishImp::SetKey(const std::uint8_t* key, std::uint32_t keyLength,
                                           std::uint32_t blockSize) {
    if (keyLength < MIN_KEY_LENGTH || keyLength > MAX_KEY_LENGTH) {
        throw ENDECRYPT_E_KEY_LENGTH;
    }
    if (blockSize != BLOCK_SIZE) {
        throw ENDECRYPT_E_LENGTH;
    }
    if (key == nullptr) {
        throw ENDECRYPT_E_KEY_LENGTH;
    }
    StoreLengths(keyLength, blockSize);
    Wipe();

    std::memcpy(m_s.get(), BLOWFISH_INITIAL_S, S_WORDS * sizeof(std::uint32_t));
    std::uint32_t k = 0;
    for (std::size_t i = 0; i < P_WORDS; ++i) {
        std::uint32_t word = 0;
        for (int b = 0; b < 4; ++b) {
            word = (word << 8) | key[k];
            k = (k + 1 == keyLength) ? 0 : k + 1;
        }
        m_p[i] = BLOWFISH_INITIAL_P[i] ^ word;
    }
    std::uint32_t left = 0;
    std::uint32_t right = 0;
    for (std::size_t i = 0; i < P_WORDS; i += 2) {
        EncryptWords(left, right);
        m_p[i] = left;
        m_p[i + 1] = right;
    }
    for (std::size_t i = 0; i < S_WORDS; i += 2) {
        EncryptWords(left, right);
        m_s[i] = left;
        m_s[i + 1] = right;
    }
    return 0;
}

void CEnDecryptBlowFishImp::EncryptWords(std::uint32_t& left, std::uint32_t& right) const {
    Rounds<1>(m_p.get(), m_s.get(), left, right);
}

void CEnDecryptBlowFishImp::DecryptWords(std::uint32_t& left, std::uint32_t& right) const {
    Rounds<-1>(m_p.get() + 17, m_s.get(), left, right);
}

std::int32_t CEnDecryptBlowFishImp::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    std::uint32_t left = LoadLE32(in);
    std::uint32_t right = LoadLE32(in + 4);
    EncryptWords(left, right);
    StoreLE32(out, left);
    StoreLE32(out + 4, right);
    return 0;
}

std::int32_t CEnDecryptBlowFishImp::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    std::uint32_t left = LoadLE32(in);
    std::uint32_t right = LoadLE32(in + 4);
    DecryptWords(left, right);
    StoreLE32(out, left);
    StoreLE32(out + 4, right);
    return 0;
}

void CEnDecryptBlowFishImp::EncryptCBC(const std::uint8_t* in, std::uint8_t* out,
                                       std::size_t blocks, std::uint8_t* chain) {
    std::uint32_t left = LoadLE32(chain);
    std::uint32_t right = LoadLE32(chain + 4);
    for (std::size_t b = 0; b < blocks; ++b, in += BLOCK_SIZE, out += BLOCK_SIZE) {
        left ^= LoadLE32(in);
        right ^= LoadLE32(in + 4);
        EncryptWords(left, right);
        StoreLE32(out, left);
        StoreLE32(out + 4, right);
    }
    StoreLE32(chain, left);
    StoreLE32(chain + 4, right);
}

void CEnDecryptBlowFishImp::DecryptCBC(const std::uint8_t* in, std::uint8_t* out,
                                       std::size_t blocks, std::uint8_t* chain) {
    const std::uint32_t* p = m_p.get() + 17;
    const std::uint32_t* s = m_s.get();
    std::uint32_t chainLeft = LoadLE32(chain);
    std::uint32_t chainRight = LoadLE32(chain + 4);
    // Both input blocks are read before either output is written, so in == out works.
    for (; blocks >= 2; blocks -= 2, in += 2 * BLOCK_SIZE, out += 2 * BLOCK_SIZE) {
        const std::uint32_t c0 = LoadLE32(in);
        const std::uint32_t c1 = LoadLE32(in + 4);
        const std::uint32_t c2 = LoadLE32(in + 8);
        const std::uint32_t c3 = LoadLE32(in + 12);
        std::uint32_t l0 = c0, r0 = c1, l1 = c2, r1 = c3;
        RoundsTwice<-1>(p, s, l0, r0, l1, r1);
        StoreLE32(out, l0 ^ chainLeft);
        StoreLE32(out + 4, r0 ^ chainRight);
        StoreLE32(out + 8, l1 ^ c0);
        StoreLE32(out + 12, r1 ^ c1);
        chainLeft = c2;
        chainRight = c3;
    }
    if (blocks == 1) {
        const std::uint32_t c0 = LoadLE32(in);
        const std::uint32_t c1 = LoadLE32(in + 4);
        std::uint32_t l0 = c0, r0 = c1;
        Rounds<-1>(p, s, l0, r0);
        StoreLE32(out, l0 ^ chainLeft);
        StoreLE32(out + 4, r0 ^ chainRight);
        chainLeft = c0;
        chainRight = c1;
    }
    StoreLE32(chain, chainLeft);
    StoreLE32(chain + 4, chainRight);
}

} // namespace VRAXLibV3
