/*
 * Wraps a CBC cipher for container content. The constructor checks the key length against the key
 * data and keys the cipher; each encrypt or decrypt checks that the length is whole blocks, then
 * works in place. Restart only sets a new IV, so one keyed object can serve several regions.
 */
#include "library/container/read/CContentCipher.h"

#include "library/crypto/EnDecryptError.h"
#include "library/crypto/endecrypt/CChainModeCBCImp.h"

namespace VRAXLibV3::OVFile {

CContentCipher::CContentCipher(const CEncodeInfoData& keyData,
                               const std::vector<std::uint8_t>& contentKey, const std::uint8_t* iv,
                               std::uint32_t ivLength)
    : m_blockSize(keyData.blockSize), m_algorithm(keyData.algorithm) {
    // A key whose length differs from the one the key data names is refused before any cipher is
    // made, as a bare ENDECRYPT_E_KEY_LENGTH.
    if (contentKey.size() != keyData.keyLength) {
        throw ENDECRYPT_E_KEY_LENGTH;
    }
    CEnDecrypt::Create(keyData.algorithm, ENDECRYPT_MODE_CBC, m_cipher);
    m_cipher.SetKey(contentKey.data(), keyData.keyLength, keyData.blockSize);
    m_cipher.SetIV(iv, ivLength);
}

void CContentCipher::Decrypt(std::uint8_t* data, std::size_t length) {
    // A block size of 0 is refused first, so the modulo never divides by zero.
    if (m_blockSize == 0 || length % m_blockSize != 0) {
        throw ENDECRYPT_E_LENGTH;
    }
    m_cipher.Decrypt(data, data, static_cast<std::int64_t>(length));
}

void CContentCipher::Decrypt(std::uint8_t* data, std::size_t length, IPartRunner& runner) {
    if (m_blockSize == 0 || length % m_blockSize != 0) {
        throw ENDECRYPT_E_LENGTH;
    }
    // The content cipher is always CBC (see the constructor).
    static_cast<CChainModeCBCImp*>(m_cipher.GetChainMode())
        ->DecryptInParts(*m_cipher.GetCipher(), data, static_cast<std::int64_t>(length), runner);
}

void CContentCipher::Restart(const std::uint8_t* iv, std::uint32_t ivLength) {
    m_cipher.SetIV(iv, ivLength);
}

void CContentCipher::Encrypt(std::uint8_t* data, std::size_t length) {
    if (m_blockSize == 0 || length % m_blockSize != 0) {
        throw ENDECRYPT_E_LENGTH;
    }
    m_cipher.Encrypt(data, data, static_cast<std::int64_t>(length));
}

} // namespace VRAXLibV3::OVFile
