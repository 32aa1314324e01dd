#pragma once
#include <cstdint>
#include <vector>

#include "library/crypto/keyblock/CEncodeInfoDataDecoder.h"

namespace VRAXLibV3::OVFile {

// Key-file blocks (type 23) with the key-file hash H given: AES-128-CBC under the first 16
// bytes of H, then CK || MD5(H || CK). An empty H fails every attempt.
class CEncodeInfoDataBytes2Decoder final : public CEncodeInfoDataDecoder {
public:
    // Keeps a reference: hash must outlive the decoder.
    explicit CEncodeInfoDataBytes2Decoder(const std::vector<std::uint8_t>& hash) : m_hash(hash) {}
    bool Decode(const CEncodeInfoData& data, std::vector<std::uint8_t>& contentKey) override;

private:
    const std::vector<std::uint8_t>& m_hash;
};

} // namespace VRAXLibV3::OVFile
