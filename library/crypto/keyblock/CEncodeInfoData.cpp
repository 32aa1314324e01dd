#include "library/crypto/keyblock/CEncodeInfoData.h"

#include "library/crypto/endecrypt/EnDecryptAlgorithm.h"

namespace VRAXLibV3::OVFile {

bool CEncodeInfoData::IsAccepted() const {
    if (mode != ENDECRYPT_MODE_CBC) {
        return false;
    }
    switch (algorithm) {
    case ENDECRYPT_ALG_AES:
    case ENDECRYPT_ALG_CAMELLIA:
        return blockSize == 16 && (keyLength == 16 || keyLength == 32);
    case ENDECRYPT_ALG_BLOWFISH:
        return blockSize == 8 && (keyLength == 16 || keyLength == 32 || keyLength == 56);
    default:
        return false;
    }
}

void CEncodeInfoData::Clear() {
    methodBytes.clear();
    blockSize = keyLength = algorithm = mode = 0;
}

} // namespace VRAXLibV3::OVFile
