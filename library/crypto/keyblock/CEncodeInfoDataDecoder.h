#pragma once
#include <cstdint>
#include <vector>

#include "library/crypto/keyblock/CEncodeInfoData.h"

namespace VRAXLibV3::OVFile {

// One unlock method: unwraps the content key from a key block's method bytes with the
// method's secret. False for a wrong secret; a throw counts as a failed attempt too.
class CEncodeInfoDataDecoder {
public:
    virtual ~CEncodeInfoDataDecoder() = default;
    virtual bool Decode(const CEncodeInfoData& data, std::vector<std::uint8_t>& contentKey) = 0;
};

} // namespace VRAXLibV3::OVFile
