#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/crypto/endecrypt/CEnDecrypt.h"
#include "library/crypto/endecrypt/IPartRunner.h"
#include "library/crypto/keyblock/CEncodeInfoData.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// The content cipher of a container in CBC: the cipher, key length and block size named by
// the key data, keyed with the content key. Each encrypted region starts its own chain with
// its own IV (none for a zero IV). Cipher failures throw bare _tagENDECRYPTERROR values.
class CContentCipher : private utility::noncopyable {
public:
    CContentCipher(const CEncodeInfoData& keyData, const std::vector<std::uint8_t>& contentKey,
                   const std::uint8_t* iv = nullptr, std::uint32_t ivLength = 0);

    std::uint32_t GetBlockSize() const { return m_blockSize; }
    // In place; length must be a multiple of the block size (else ENDECRYPT_E_LENGTH). The
    // chain runs on from one call to the next.
    void Decrypt(std::uint8_t* data, std::size_t length);
    void Encrypt(std::uint8_t* data, std::size_t length);
    // Decrypt with the length split into ranges run through runner (see DecryptInParts).
    void Decrypt(std::uint8_t* data, std::size_t length, IPartRunner& runner);
    // Starts a new chain with another IV, keeping the key schedule.
    void Restart(const std::uint8_t* iv, std::uint32_t ivLength);
    // Whether decryption is slow enough to be worth splitting across threads: everything but
    // AES, which decrypts faster than files are written.
    bool IsSlow() const { return m_algorithm != ENDECRYPT_ALG_AES; }

private:
    CEnDecrypt m_cipher;
    std::uint32_t m_blockSize;
    std::uint32_t m_algorithm;
};

// n rounded up to a multiple of blockSize (which must not be 0).
constexpr std::uint64_t RoundUp(std::uint64_t n, std::uint32_t blockSize) {
    return (n + blockSize - 1) / blockSize * blockSize;
}

} // namespace VRAXLibV3::OVFile
