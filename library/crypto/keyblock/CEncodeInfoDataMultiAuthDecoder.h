#pragma once
#include <cstdint>
#include <vector>

#include "library/crypto/keyblock/CEncodeInfoDataDecoder.h"
#include "library/crypto/keyblock/CMultiAuthParam.h"

namespace VRAXLibV3::OVFile {

// Multi-authentication blocks (type 24): 4 bytes of factor flags, then pad16(CK || V) wrapped
// in layers. The layers come off outermost first: RSA (8), then AES-128-CBC under U (4),
// under H (2) and under MD5 of the password (1). The stored flags must equal the parameter's
// and the parameter must name at least two factors, each with its secret.
class CEncodeInfoDataMultiAuthDecoder final : public CEncodeInfoDataDecoder {
public:
    // Keeps a reference: param must outlive the decoder.
    explicit CEncodeInfoDataMultiAuthDecoder(const CMultiAuthParam& param) : m_param(param) {}
    bool Decode(const CEncodeInfoData& data, std::vector<std::uint8_t>& contentKey) override;

private:
    const CMultiAuthParam& m_param;
};

} // namespace VRAXLibV3::OVFile
