#pragma once
#include <cstdint>
#include <vector>

#include "library/crypto/keyblock/CEncodeInfoData.h"
#include "library/crypto/keyblock/CEncodeInfoDataDigest.h"
#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::OVFile {

// The end of every unwrapping: the plain bytes start with the content key CK (the head's key
// length) and a 16-byte digest D; whatever follows is padding. The key length comes from the
// file, so it is checked against the plain bytes in 64 bits before anything is read.
class CEncodeInfoDataCheck {
public:
    // True when plain holds a non-empty CK followed by D.
    static bool HoldsKey(const CEncodeInfoData& data, const std::vector<std::uint8_t>& plain) {
        const std::uint64_t need =
            static_cast<std::uint64_t>(data.keyLength) + CEncodeInfoDataDigest::SIZE;
        return data.keyLength != 0 && plain.size() >= need;
    }

    // Accepts CK when digestOf(CK, key length, out) equals D; then copies CK to contentKey.
    template <class F>
    static bool Check(const CEncodeInfoData& data, const std::vector<std::uint8_t>& plain,
                      F&& digestOf, std::vector<std::uint8_t>& contentKey) {
        if (!HoldsKey(data, plain)) {
            return false;
        }
        std::uint8_t expected[CEncodeInfoDataDigest::SIZE];
        digestOf(plain.data(), static_cast<std::size_t>(data.keyLength), expected);
        const bool same = CEncodeInfoDataDigest::Equal(expected, plain.data() + data.keyLength);
        utility::SecureWipe(expected, sizeof(expected));
        if (!same) {
            return false;
        }
        contentKey.assign(plain.begin(), plain.begin() + data.keyLength);
        return true;
    }

    // The common check of the password, password-less and public-key methods: D = MD5(CK).
    static bool Check(const CEncodeInfoData& data, const std::vector<std::uint8_t>& plain,
                      std::vector<std::uint8_t>& contentKey) {
        return Check(
            data, plain,
            [](const std::uint8_t* key, std::size_t size, std::uint8_t* out) {
                CEncodeInfoDataDigest::Of(key, size, out);
            },
            contentKey);
    }
};

} // namespace VRAXLibV3::OVFile
