#include "library/crypto/keyblock/CEncodeInfoDataEcbDecoder.h"

#include "library/crypto/endecrypt/EnDecryptAlgorithm.h"
#include "library/crypto/keyblock/CEncodeInfoDataCheck.h"
#include "library/crypto/keyblock/CSecretBytes.h"
#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::OVFile {

bool CEncodeInfoDataEcbDecoder::Decode(const CEncodeInfoData& data,
                                       std::vector<std::uint8_t>& contentKey) {
    std::uint8_t key[CEncodeInfoDataAes128::KEY_SIZE];
    if (!GetKey(key)) {
        return false;
    }
    CSecretBytes plain(data.methodBytes);
    const bool decrypted = CEncodeInfoDataAes128::Decrypt(ENDECRYPT_MODE_ECB, key, plain.Get());
    utility::SecureWipe(key, sizeof(key));
    return decrypted && CEncodeInfoDataCheck::Check(data, plain.Get(), contentKey);
}

} // namespace VRAXLibV3::OVFile
