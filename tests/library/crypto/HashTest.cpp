/*
 * Tests the library's MD5 against known digests and against OpenSSL. The tests pin down that
 * Update uses only the low 16 bits of its length, that GetHash needs a 16-byte buffer, and that
 * ComputeDigest refuses empty or null input. They also check that the factory makes a 16-byte hash
 * once the library is initialised, and that the two random generators fill their buffers.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "library/crypto/hash/CFactory.h"
#include "library/crypto/hash/CHashMD5Impl.h"
#include "library/crypto/random/CGeneratorImpl.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;

namespace {

std::string Hex(const std::vector<std::uint8_t>& v) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    for (auto b : v) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// Reads the digest of an already finalised hash. It records a failure rather than aborting, so the
// caller's comparison still runs.
std::vector<std::uint8_t> Digest(Hash::IHash& h) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(Hash::GetDigest(&h, out));
    return out;
}

std::vector<std::uint8_t> OpenSslMd5(const std::uint8_t* p, std::size_t n) {
    std::vector<std::uint8_t> out(16);
    unsigned int len = 0;
    EVP_Digest(p, n, out.data(), &len, EVP_md5(), nullptr);
    return out;
}

} // namespace

TEST(MD5, KnownAnswers) {
    const std::pair<std::string, std::string> cases[] = {
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : cases) {
        Hash::MD5::CHashMD5Impl h;
        std::vector<std::uint8_t> out;
        ASSERT_TRUE(
            Hash::ComputeDigest(&h, text.data(), static_cast<std::uint32_t>(text.size()), out));
        EXPECT_EQ(Hex(out), hex) << text;
    }
    // Final with no Update must give the digest of empty input. ComputeDigest cannot produce this
    // case because it rejects zero length.
    Hash::MD5::CHashMD5Impl empty;
    empty.Final();
    EXPECT_EQ(Hex(Digest(empty)), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(MD5, UpdateUsesOnlyTheLow16BitsOfTheLength) {
    std::vector<std::uint8_t> data(70000);
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<std::uint8_t>(i * 7);
    }
    Hash::MD5::CHashMD5Impl h;
    // The low 16 bits of 65536 are zero, so nothing is added. In the same way, 65537 keeps 1 byte
    // and 70000 keeps 70000 − 65536 = 4464, always taken from the start of the buffer.
    h.Update(data.data(), 65536); // adds nothing
    h.Final();
    EXPECT_EQ(Hex(Digest(h)), "d41d8cd98f00b204e9800998ecf8427e");

    // Init restarts the same object, so one instance serves all three cases.
    h.Init();
    h.Update(data.data(), 65537); // one byte
    h.Final();
    EXPECT_EQ(Digest(h), OpenSslMd5(data.data(), 1));

    h.Init();
    h.Update(data.data(), 70000); // the first 4464 bytes
    h.Final();
    EXPECT_EQ(Digest(h), OpenSslMd5(data.data(), 4464));
}

TEST(MD5, SplitUpdatesMatchOneCallAndOpenSsl) {
    std::mt19937 rng(7);
    std::vector<std::uint8_t> data(3000);
    for (auto& b : data) {
        b = static_cast<std::uint8_t>(rng());
    }
    // These lengths sit around the 64-byte block and the 56-byte mark, past which MD5 padding
    // needs an extra block for the length field.
    for (std::size_t n : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u, 3000u}) {
        Hash::MD5::CHashMD5Impl h;
        std::size_t done = 0;
        while (done < n) {
            // Each step is 1 to 97 bytes, clipped to what remains, so updates cross block
            // boundaries at varying offsets.
            std::size_t step = std::min<std::size_t>(n - done, 1 + rng() % 97);
            h.Update(data.data() + done, static_cast<std::uint32_t>(step));
            done += step;
        }
        h.Final();
        EXPECT_EQ(Digest(h), OpenSslMd5(data.data(), n)) << n;
    }
}

TEST(MD5, GetHashNeedsRoomForTheDigestAndComputeDigestRejectsEmptyInput) {
    Hash::MD5::CHashMD5Impl h;
    h.Final();
    std::uint8_t out[16];
    EXPECT_FALSE(h.GetHash(out, 15));
    EXPECT_TRUE(h.GetHash(out, 16));
    std::vector<std::uint8_t> v;
    // Zero length is rejected even with a valid pointer, and so is a null hash object.
    EXPECT_FALSE(Hash::ComputeDigest(&h, "x", 0, v));
    EXPECT_FALSE(Hash::ComputeDigest(nullptr, "x", 1, v));
}

TEST(MD5, FactoryMakesMd5AfterInitialisation) {
    // NewMD5 is called only after the library is initialised, and CObjectRelease holds the
    // returned object.
    tivorn::test::EnsureLibrary();
    utility::CObjectRelease<Hash::IHash*> h(Hash::CFactory::NewMD5());
    EXPECT_EQ(h->GetHashSize(), 16u);
}

TEST(Random, GeneratorsFillTheRequestedBytes) {
    Random::rand::CGeneratorImpl crand;
    // The buffer is pre-filled with 255, and the check then expects no byte equal to 255 anywhere
    // in the 100000 bytes.
    std::vector<std::uint8_t> bytes(100000, 255);
    ASSERT_TRUE(crand.Generate(bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 255), 0);

    Random::RandomDeviceMT19937::CGeneratorImpl mt;
    std::vector<std::uint8_t> a(37, 0), b(37, 0);
    ASSERT_TRUE(mt.Generate(a.data(), 37));
    ASSERT_TRUE(mt.Generate(b.data(), 37));
    EXPECT_NE(a, b); // a fresh seed per call
}
