#include "library/crypto/keyblock/CEncodeInfoDataMultiAuthDecoder.h"

#include "library/crypto/keyblock/CEncodeInfoDataBytes2Cryptor.h"
#include "library/crypto/keyblock/CEncodeInfoDataCheck.h"
#include "library/crypto/keyblock/CEncodeInfoDataMultiAuthCryptor.h"
#include "library/crypto/keyblock/CEncodeInfoDataPasswordDecoder.h"
#include "library/crypto/keyblock/CEncodeInfoDataRsaKeyDecoder.h"
#include "library/crypto/keyblock/CSecretBytes.h"
#include "library/crypto/keyblock/MultiAuthFlag.h"

namespace VRAXLibV3::OVFile {

namespace {

constexpr std::size_t FLAGS_SIZE = 4;

bool DecryptLayer(const std::vector<std::uint8_t>& secret, std::vector<std::uint8_t>& data) {
    return CEncodeInfoDataBytes2Cryptor(secret).Decrypt(data);
}

} // namespace

bool CEncodeInfoDataMultiAuthDecoder::Decode(const CEncodeInfoData& data,
                                             std::vector<std::uint8_t>& contentKey) {
    if (!m_param.IsComplete() || data.methodBytes.size() < FLAGS_SIZE) {
        return false;
    }
    const std::uint8_t* stored = data.methodBytes.data();
    const std::uint32_t storedFlags = stored[0] | (stored[1] << 8) | (stored[2] << 16) |
                                      (static_cast<std::uint32_t>(stored[3]) << 24);
    const std::uint32_t flags = m_param.GetFlags();
    if (storedFlags != flags) {
        return false;
    }

    CSecretBytes layers(data.methodBytes.data() + FLAGS_SIZE, data.methodBytes.size() - FLAGS_SIZE);
    if ((flags & MULTIAUTH_PUBLICKEY) != 0 &&
        !CEncodeInfoDataRsaKeyDecoder::Decrypt(m_param.GetPrivateKey(), layers.Get())) {
        return false;
    }
    if ((flags & MULTIAUTH_PASSWORDLESS) != 0 &&
        !DecryptLayer(m_param.GetUniqueInformation(), layers.Get())) {
        return false;
    }
    if ((flags & MULTIAUTH_KEYFILE) != 0 && !DecryptLayer(m_param.GetFileHash(), layers.Get())) {
        return false;
    }
    if ((flags & MULTIAUTH_PASSWORD) != 0) {
        CSecretBytes key(CEncodeInfoDataAes128::KEY_SIZE);
        if (!CEncodeInfoDataPasswordDecoder::PasswordKey(m_param.GetPassword(), key.Data()) ||
            !DecryptLayer(key.Get(), layers.Get())) {
            return false;
        }
    }

    const CEncodeInfoDataMultiAuthCryptor cryptor(m_param);
    return CEncodeInfoDataCheck::Check(
        data, layers.Get(),
        [&cryptor](const std::uint8_t* key, std::size_t size, std::uint8_t* out) {
            cryptor.DigestOf(key, size, out);
        },
        contentKey);
}

} // namespace VRAXLibV3::OVFile
