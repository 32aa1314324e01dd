#pragma once
#include <cstdint>
#include <vector>

#include "library/crypto/keyblock/CEncodeInfoDataAes128.h"
#include "library/crypto/keyblock/CEncodeInfoDataDecoder.h"

namespace VRAXLibV3::OVFile {

// The methods that wrap CK || MD5(CK) with AES-128-ECB under a 16-byte secret key (password
// and password-less). Subclasses supply the key per attempt.
class CEncodeInfoDataEcbDecoder : public CEncodeInfoDataDecoder {
public:
    bool Decode(const CEncodeInfoData& data, std::vector<std::uint8_t>& contentKey) override;

protected:
    // Fills key (16 bytes); false when there is no key for this attempt.
    virtual bool GetKey(std::uint8_t* key) = 0;
};

} // namespace VRAXLibV3::OVFile
