#include "library/crypto/keyblock/CEncodeInfoDataPasswordDecoder.h"

#include <cstring>

#include "library/crypto/keyblock/CEncodeInfoDataDigest.h"
#include "library/crypto/keyblock/CSecretBytes.h"
#include "library/utility/SecureWipe.h"
#include "library/utility/StringConvert.h"

namespace VRAXLibV3::OVFile {

CEncodeInfoDataPasswordDecoder::CEncodeInfoDataPasswordDecoder(const std::wstring& password) {
    m_hasKey = PasswordKey(password, m_key);
}

CEncodeInfoDataPasswordDecoder::~CEncodeInfoDataPasswordDecoder() {
    utility::SecureWipe(m_key, sizeof(m_key));
}

bool CEncodeInfoDataPasswordDecoder::PasswordKey(const std::wstring& password, std::uint8_t* key) {
    if (password.empty()) {
        return false;
    }
    std::vector<std::uint8_t> text = utility::ToUtf16LE(password);
    CSecretBytes units(text);
    CSecretBytes::Wipe(text);
    CEncodeInfoDataDigest::Of(units.Data(), units.Size(), key);
    return true;
}

bool CEncodeInfoDataPasswordDecoder::GetKey(std::uint8_t* key) {
    if (!m_hasKey) {
        return false;
    }
    std::memcpy(key, m_key, sizeof(m_key));
    return true;
}

} // namespace VRAXLibV3::OVFile
