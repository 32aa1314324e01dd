#include "library/crypto/keyblock/CEncodeInfoDataBytes2Cryptor.h"

#include "library/crypto/endecrypt/EnDecryptAlgorithm.h"
#include "library/crypto/keyblock/CEncodeInfoDataDigest.h"
#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::OVFile {

CEncodeInfoDataBytes2Cryptor::CEncodeInfoDataBytes2Cryptor(const std::vector<std::uint8_t>& secret)
    : m_secret(secret) {
    CEncodeInfoDataAes128::KeyFrom(secret, m_key);
}

CEncodeInfoDataBytes2Cryptor::~CEncodeInfoDataBytes2Cryptor() {
    utility::SecureWipe(m_key, sizeof(m_key));
}

bool CEncodeInfoDataBytes2Cryptor::Decrypt(std::vector<std::uint8_t>& data) const {
    return CEncodeInfoDataAes128::Decrypt(ENDECRYPT_MODE_CBC, m_key, data);
}

void CEncodeInfoDataBytes2Cryptor::DigestOf(const std::uint8_t* contentKey, std::size_t size,
                                            std::uint8_t* out) const {
    CEncodeInfoDataDigest digest;
    digest.Add(m_secret);
    digest.Add(contentKey, size);
    digest.Finish(out);
}

} // namespace VRAXLibV3::OVFile
