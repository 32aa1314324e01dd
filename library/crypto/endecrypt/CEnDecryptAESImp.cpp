#include "library/crypto/endecrypt/CEnDecryptAESImp.h"

#include "library/crypto/EnDecryptError.h"
#include "library/crypto/endecrypt/AESNI.h"
#include "library/crypto/endecrypt/AESTables.h"
#include "library/crypto/endecrypt/ByteOrder.h"
#include "library/utility/SecureWipe.h"

#include <bit>
#include <cstring>

namespace VRAXLibV3 {

using namespace EnDecrypt;
using namespace EnDecrypt::AESTables;

namespace {

inline std::uint32_t Byte(std::uint32_t w, int n) {
    return (w >> (8 * n)) & 0xFF;
}

inline std::uint32_t SubWord(std::uint32_t w) {
    return Column(SBOX[Byte(w, 0)], SBOX[Byte(w, 1)], SBOX[Byte(w, 2)], SBOX[Byte(w, 3)]);
}

inline std::uint32_t InvMixColumn(std::uint32_t w) {
    // TDn[SBOX[x]] is InvMixColumns applied to x alone in row n.
    return TD0[SBOX[Byte(w, 0)]] ^ TD1[SBOX[Byte(w, 1)]] ^ TD2[SBOX[Byte(w, 2)]] ^
           TD3[SBOX[Byte(w, 3)]];
}

} // namespace

CEnDecryptAESImp::CEnDecryptAESImp()
    : CEnDecryptImp(BLOCK_SIZE),
      m_path(IsHardwareAvailable() ? ENDECRYPT_AES_PATH_NI : ENDECRYPT_AES_PATH_TABLE) {}

CEnDecryptAESImp::~CEnDecryptAESImp() {
    utility::SecureWipe(m_encrypt, sizeof(m_encrypt));
    utility::SecureWipe(m_decrypt, sizeof(m_decrypt));
}

bool CEnDecryptAESImp::IsHardwareAvailable() {
    // The processor does not change while the program runs: ask it once.
    static const bool available = AESNIAvailable();
    return available;
}

bool CEnDecryptAESImp::SelectPath(_tagAESPATH path) {
    if (path == ENDECRYPT_AES_PATH_NI && !IsHardwareAvailable()) {
        return false;
    }
    m_path = path;
    return true;
}

std::int32_t CEnDecryptAESImp::SetKey(const std::uint8_t* key, std::uint32_t keyLength,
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
    utility::SecureWipe(m_encrypt, sizeof(m_encrypt));
    utility::SecureWipe(m_decrypt, sizeof(m_decrypt));

    const int nk = static_cast<int>(keyLength / 4);
    const int rounds = nk + 6;
    const int words = 4 * (rounds + 1);
    for (int i = 0; i < nk; ++i) {
        m_encrypt[i] = LoadLE32(key + 4 * i);
    }
    std::uint8_t rcon = 1;
    for (int i = nk; i < words; ++i) {
        std::uint32_t t = m_encrypt[i - 1];
        if (i % nk == 0) {
            t = SubWord(std::rotr(t, 8)) ^ rcon;
            rcon = XTime(rcon);
        } else if (nk > 6 && i % nk == 4) {
            t = SubWord(t);
        }
        m_encrypt[i] = m_encrypt[i - nk] ^ t;
    }

    // Equivalent inverse cipher: round keys in reverse, InvMixColumns on the inner ones.
    for (int r = 0; r <= rounds; ++r) {
        for (int c = 0; c < 4; ++c) {
            std::uint32_t w = m_encrypt[4 * (rounds - r) + c];
            m_decrypt[4 * r + c] = (r == 0 || r == rounds) ? w : InvMixColumn(w);
        }
    }
    m_rounds = rounds;
    return 0;
}

const std::uint8_t* CEnDecryptAESImp::EncryptKeys() const {
    return reinterpret_cast<const std::uint8_t*>(m_encrypt);
}

const std::uint8_t* CEnDecryptAESImp::DecryptKeys() const {
    return reinterpret_cast<const std::uint8_t*>(m_decrypt);
}

void CEnDecryptAESImp::TableEncrypt(const std::uint8_t* in, std::uint8_t* out) const {
    const std::uint32_t* rk = m_encrypt;
    std::uint32_t s0 = LoadLE32(in) ^ rk[0];
    std::uint32_t s1 = LoadLE32(in + 4) ^ rk[1];
    std::uint32_t s2 = LoadLE32(in + 8) ^ rk[2];
    std::uint32_t s3 = LoadLE32(in + 12) ^ rk[3];
    for (int r = 1; r < m_rounds; ++r) {
        rk += 4;
        // ShiftRows: row n of column c comes from column c + n.
        std::uint32_t t0 =
            TE0[Byte(s0, 0)] ^ TE1[Byte(s1, 1)] ^ TE2[Byte(s2, 2)] ^ TE3[Byte(s3, 3)] ^ rk[0];
        std::uint32_t t1 =
            TE0[Byte(s1, 0)] ^ TE1[Byte(s2, 1)] ^ TE2[Byte(s3, 2)] ^ TE3[Byte(s0, 3)] ^ rk[1];
        std::uint32_t t2 =
            TE0[Byte(s2, 0)] ^ TE1[Byte(s3, 1)] ^ TE2[Byte(s0, 2)] ^ TE3[Byte(s1, 3)] ^ rk[2];
        std::uint32_t t3 =
            TE0[Byte(s3, 0)] ^ TE1[Byte(s0, 1)] ^ TE2[Byte(s1, 2)] ^ TE3[Byte(s2, 3)] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    auto last = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return Column(SBOX[Byte(a, 0)], SBOX[Byte(b, 1)], SBOX[Byte(c, 2)], SBOX[Byte(d, 3)]);
    };
    StoreLE32(out, last(s0, s1, s2, s3) ^ rk[0]);
    StoreLE32(out + 4, last(s1, s2, s3, s0) ^ rk[1]);
    StoreLE32(out + 8, last(s2, s3, s0, s1) ^ rk[2]);
    StoreLE32(out + 12, last(s3, s0, s1, s2) ^ rk[3]);
}

void CEnDecryptAESImp::TableDecrypt(const std::uint8_t* in, std::uint8_t* out) const {
    const std::uint32_t* rk = m_decrypt;
    std::uint32_t s0 = LoadLE32(in) ^ rk[0];
    std::uint32_t s1 = LoadLE32(in + 4) ^ rk[1];
    std::uint32_t s2 = LoadLE32(in + 8) ^ rk[2];
    std::uint32_t s3 = LoadLE32(in + 12) ^ rk[3];
    for (int r = 1; r < m_rounds; ++r) {
        rk += 4;
        // InvShiftRows: row n of column c comes from column c - n.
        std::uint32_t t0 =
            TD0[Byte(s0, 0)] ^ TD1[Byte(s3, 1)] ^ TD2[Byte(s2, 2)] ^ TD3[Byte(s1, 3)] ^ rk[0];
        std::uint32_t t1 =
            TD0[Byte(s1, 0)] ^ TD1[Byte(s0, 1)] ^ TD2[Byte(s3, 2)] ^ TD3[Byte(s2, 3)] ^ rk[1];
        std::uint32_t t2 =
            TD0[Byte(s2, 0)] ^ TD1[Byte(s1, 1)] ^ TD2[Byte(s0, 2)] ^ TD3[Byte(s3, 3)] ^ rk[2];
        std::uint32_t t3 =
            TD0[Byte(s3, 0)] ^ TD1[Byte(s2, 1)] ^ TD2[Byte(s1, 2)] ^ TD3[Byte(s0, 3)] ^ rk[3];
        s0 = t0;
        s1 = t1;
        s2 = t2;
        s3 = t3;
    }
    rk += 4;
    auto last = [](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        return Column(INV_SBOX[Byte(a, 0)], INV_SBOX[Byte(b, 1)], INV_SBOX[Byte(c, 2)],
                      INV_SBOX[Byte(d, 3)]);
    };
    StoreLE32(out, last(s0, s3, s2, s1) ^ rk[0]);
    StoreLE32(out + 4, last(s1, s0, s3, s2) ^ rk[1]);
    StoreLE32(out + 8, last(s2, s1, s0, s3) ^ rk[2]);
    StoreLE32(out + 12, last(s3, s2, s1, s0) ^ rk[3]);
}

std::int32_t CEnDecryptAESImp::EncryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    if (m_rounds == 0) {
        throw ENDECRYPT_E_AES_ENCRYPT;
    }
    if (m_path == ENDECRYPT_AES_PATH_NI) {
        AESNIEncryptBlock(EncryptKeys(), m_rounds, in, out);
    } else {
        TableEncrypt(in, out);
    }
    return 0;
}

std::int32_t CEnDecryptAESImp::DecryptBlock(const std::uint8_t* in, std::uint8_t* out) {
    if (m_rounds == 0) {
        throw ENDECRYPT_E_AES_DECRYPT;
    }
    if (m_path == ENDECRYPT_AES_PATH_NI) {
        AESNIDecryptBlock(DecryptKeys(), m_rounds, in, out);
    } else {
        TableDecrypt(in, out);
    }
    return 0;
}

void CEnDecryptAESImp::EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                                  std::uint8_t* chain) {
    if (m_rounds == 0) {
        throw ENDECRYPT_E_AES_ENCRYPT;
    }
    if (m_path == ENDECRYPT_AES_PATH_NI) {
        AESNIEncryptCBC(EncryptKeys(), m_rounds, in, out, blocks, chain);
        return;
    }
    for (std::size_t b = 0; b < blocks; ++b, in += BLOCK_SIZE, out += BLOCK_SIZE) {
        for (std::uint32_t i = 0; i < BLOCK_SIZE; ++i) {
            chain[i] ^= in[i];
        }
        TableEncrypt(chain, chain);
        std::memcpy(out, chain, BLOCK_SIZE);
    }
}

void CEnDecryptAESImp::DecryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                                  std::uint8_t* chain) {
    if (m_rounds == 0) {
        throw ENDECRYPT_E_AES_DECRYPT;
    }
    if (m_path == ENDECRYPT_AES_PATH_NI) {
        AESNIDecryptCBC(DecryptKeys(), m_rounds, in, out, blocks, chain);
        return;
    }
    std::uint8_t saved[BLOCK_SIZE];
    for (std::size_t b = 0; b < blocks; ++b, in += BLOCK_SIZE, out += BLOCK_SIZE) {
        std::memcpy(saved, in, BLOCK_SIZE);
        TableDecrypt(in, out);
        for (std::uint32_t i = 0; i < BLOCK_SIZE; ++i) {
            out[i] ^= chain[i];
        }
        std::memcpy(chain, saved, BLOCK_SIZE);
    }
}

} // namespace VRAXLibV3
