#include "library/crypto/keyblock/CEncodeInfoDataMultiAuthCryptor.h"

#include "library/crypto/keyblock/CEncodeInfoDataDigest.h"
#include "library/crypto/keyblock/CSecretBytes.h"
#include "library/crypto/keyblock/MultiAuthFlag.h"
#include "library/utility/StringConvert.h"

namespace VRAXLibV3::OVFile {

void CEncodeInfoDataMultiAuthCryptor::DigestOf(const std::uint8_t* contentKey, std::size_t size,
                                               std::uint8_t* out) const {
    const std::uint32_t flags = m_param.GetFlags();
    CEncodeInfoDataDigest digest;
    digest.Add(contentKey, size);
    digest.AddU32(flags);
    if ((flags & MULTIAUTH_PASSWORD) != 0) {
        std::vector<std::uint8_t> text = utility::ToUtf16LE(m_param.GetPassword());
        CSecretBytes units(text);
        CSecretBytes::Wipe(text);
        // N characters are N UTF-16 code units, 2N bytes; only the first N bytes count.
        digest.Add(units.Data(), units.Size() / 2);
    }
    if ((flags & MULTIAUTH_KEYFILE) != 0) {
        digest.Add(m_param.GetFileHash());
    }
    if ((flags & MULTIAUTH_PASSWORDLESS) != 0) {
        digest.Add(m_param.GetUniqueInformation());
    }
    digest.Finish(out);
}

} // namespace VRAXLibV3::OVFile
