#pragma once
#include <string>
#include <vector>

#include "library/crypto/keyblock/CEncodeInfoDataDecoder.h"
#include "library/crypto/keyblock/CSecretBytes.h"

namespace VRAXLibV3::OVFile {

// Key-file blocks unlocked with the key file itself: its hash H is computed once, on the
// first attempt, and then used as by CEncodeInfoDataBytes2Decoder. An empty key file or one
// that cannot be read fails every attempt.
class CEncodeInfoDataFileHashPathDecoder final : public CEncodeInfoDataDecoder {
public:
    explicit CEncodeInfoDataFileHashPathDecoder(std::wstring path) : m_path(std::move(path)) {}
    bool Decode(const CEncodeInfoData& data, std::vector<std::uint8_t>& contentKey) override;

private:
    enum class EState { UNHASHED, HASHED, FAILED };
    void HashFile();

    std::wstring m_path;
    CSecretBytes m_hash;
    EState m_state = EState::UNHASHED;
};

} // namespace VRAXLibV3::OVFile
