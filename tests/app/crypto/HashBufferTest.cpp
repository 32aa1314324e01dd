/*
 * Checks the SHA-256 hash object and the digest-only PIN buffer against OpenSSL's EVP_Digest.
 * GetHashValue runs a whole hash through one reusable IHash. CWStringHashBuffer keeps only a
 * digest and matches a candidate by hashing its UTF-16LE code units.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/crypto/CHashBuffer.h"
#include "app/crypto/CHashCryptoAPISHA256Impl.h"
#include "app/crypto/HashValue.h"
#include "app/crypto/HexString.h"

using Bytes = std::vector<std::uint8_t>;

namespace {

// One-shot SHA-256 into a fixed 32-byte vector. The reported length is not checked.
Bytes ReferenceSha256(const Bytes& data) {
    Bytes out(32);
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_sha256(), nullptr);
    return out;
}

} // namespace

TEST(AppHash, Sha256DigestRoutine) {
    // CObjectRelease owns the object Create returns, and Get passes the raw pointer on.
    utility::CObjectRelease<Crypto::IHash*> hash(Crypto::CHashCryptoAPISHA256Impl::Create());
    ASSERT_TRUE(hash);
    EXPECT_EQ(hash->GetHashLength(), 32u);
    Bytes digest;
    // Upper-case hex of the standard SHA-256 digest of "abc".
    ASSERT_TRUE(Crypto::GetHashValue(hash.Get(), "abc", 3, digest));
    EXPECT_EQ(Crypto::BytesToHexA(digest),
              "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    // Reusable: a new Initialize discards the previous digest.
    ASSERT_TRUE(Crypto::GetHashValue(hash.Get(), "", 0, digest));
    EXPECT_EQ(Crypto::BytesToHexA(digest),
              "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");

    std::uint8_t small[31];
    // A 31-byte buffer is refused. After Initialize, even 32 bytes are refused until the hash is
    // finished.
    EXPECT_FALSE(hash->GetValue(small, sizeof(small)));
    EXPECT_TRUE(hash->Initialize());
    EXPECT_FALSE(hash->GetValue(small, 32)); // no result until Finish
    // A null hash fails and leaves the output empty, even though digest held a value before the
    // call.
    EXPECT_FALSE(Crypto::GetHashValue(nullptr, "abc", 3, digest));
    EXPECT_TRUE(digest.empty());
}

// A PIN is hashed as its UTF-16LE code units: each digit followed by a zero byte.
TEST(AppHash, HashBufferCompare) {
    secure::CWStringHashBuffer pin;
    // The PIN "0427" as UTF-16LE bytes.
    const Bytes units = {'0', 0, '4', 0, '2', 0, '7', 0};
    pin.SetDigest(ReferenceSha256(units));

    struct Case {
        const wchar_t* candidate;
        bool match;
    };
    // Reordered digits, a missing digit, an extra digit and the empty string must all fail.
    const Case cases[] = {
        {L"0427", true}, {L"4027", false}, {L"427", false}, {L"04270", false}, {L"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pin.Compare(secure::STL::wstring(c.candidate)), c.match) << c.candidate;
    }

    secure::CWStringHashBuffer empty;
    // With no digest set, only the empty string matches.
    EXPECT_TRUE(empty.Compare(secure::STL::wstring()));
    EXPECT_FALSE(empty.Compare(secure::STL::wstring(L"0000")));

    // A stored digest of the wrong length never matches.
    secure::CWStringHashBuffer shortDigest;
    const Bytes digest = ReferenceSha256(units);
    shortDigest.SetDigest(digest.data(), 31);
    EXPECT_FALSE(shortDigest.Compare(secure::STL::wstring(L"0427")));

    // Characters outside the BMP are hashed as surrogate pairs.
    secure::CWStringHashBuffer wide;
    ASSERT_TRUE(wide.Set(secure::STL::wstring(L"a\U0001F600")));
    EXPECT_EQ(Bytes(wide.GetDigest().begin(), wide.GetDigest().end()),
              ReferenceSha256({'a', 0, 0x3D, 0xD8, 0x00, 0xDE}));
    // A copy keeps the digest and still matches.
    secure::CWStringHashBuffer copy(wide);
    EXPECT_TRUE(copy.Compare(secure::STL::wstring(L"a\U0001F600")));
}
