#pragma once
#include <cstdint>
#include <vector>

#include "library/crypto/keyblock/CEncodeInfoDataDecoder.h"

namespace VRAXLibV3::OVFile {

// Public-key blocks (type 22): RSA decryption with the recipient's private key (PKCS #8 DER),
// then the common check. Bytes that are no private key fail the attempt like a wrong key.
class CEncodeInfoDataRsaKeyDecoder final : public CEncodeInfoDataDecoder {
public:
    // Keeps a reference: privateKey must outlive the decoder.
    explicit CEncodeInfoDataRsaKeyDecoder(const std::vector<std::uint8_t>& privateKey)
        : m_privateKey(privateKey) {}
    bool Decode(const CEncodeInfoData& data, std::vector<std::uint8_t>& contentKey) override;

    // RSA-decrypts data in place with privateKey; false when the key does not import or the
    // decryption fails or gives nothing.
    static bool Decrypt(const std::vector<std::uint8_t>& privateKey,
                        std::vector<std::uint8_t>& data);

private:
    const std::vector<std::uint8_t>& m_privateKey;
};

} // namespace VRAXLibV3::OVFile
