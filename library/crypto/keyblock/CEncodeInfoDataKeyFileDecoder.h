#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/crypto/keyblock/CEncodeInfoDataDecoder.h"
#include "library/crypto/keyblock/CSecretBytes.h"

namespace VRAXLibV3::OVFile {

// Public-key blocks unlocked with a private-key file: the file is read once, on the first
// attempt, and its bytes are the private key of every attempt. A file that is missing,
// unreadable, empty or larger than MAX_SIZE fails every attempt.
class CEncodeInfoDataKeyFileDecoder final : public CEncodeInfoDataDecoder {
public:
    // A PKCS #8 RSA key is a few KiB even for 16384-bit moduli; anything far larger is not a
    // key file, and reading it whole would only cost memory.
    static constexpr std::uint64_t MAX_SIZE = 1024 * 1024;

    explicit CEncodeInfoDataKeyFileDecoder(std::wstring path) : m_path(std::move(path)) {}
    bool Decode(const CEncodeInfoData& data, std::vector<std::uint8_t>& contentKey) override;

private:
    enum class EState { UNREAD, READ, FAILED };
    void ReadKey();

    std::wstring m_path;
    CSecretBytes m_key;
    EState m_state = EState::UNREAD;
};

} // namespace VRAXLibV3::OVFile
