/*
 * Tests the key-block decoders that recover a container's content key. Blocks are built either by
 * the test writers or by hand from MD5, AES-128 and the byte helpers, and each decoder must return
 * the original key for the right secret and false for a wrong one. Head fills the fields a decoder
 * receives, with the method bytes as payload, and MethodBytes cuts the head off a written block so
 * its method bytes can be handed to a decoder again. The last test gives every decoder random
 * blocks with extreme key lengths and checks that none reports success.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "library/crypto/keyblock/CEncodeInfoDataBytes2Decoder.h"
#include "library/crypto/keyblock/CEncodeInfoDataMultiAuthDecoder.h"
#include "library/crypto/keyblock/CEncodeInfoDataPasswordDecoder.h"
#include "library/crypto/keyblock/CEncodeInfoDataPasswordLessDecoder.h"
#include "library/crypto/keyblock/CEncodeInfoDataRsaKeyDecoder.h"
#include "library/crypto/keyblock/MultiAuthFlag.h"
#include "library/interface/ExceptionStatus.h"
#include "tests/library/keyblock/KeyBlockTestSupport.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;
using namespace tivorn::test;
using OVFile::CEncodeInfoData;

namespace {

CEncodeInfoData Head(std::uint32_t algorithm, std::uint32_t keyLength, Bytes methodBytes = {}) {
    CEncodeInfoData head;
    head.algorithm = algorithm;
    head.keyLength = keyLength;
    // Algorithm 4 gets an 8-byte block and every other algorithm 16; the kCiphers table pairs 4
    // with the Blowfish key sizes.
    head.blockSize = algorithm == 4 ? 8 : 16;
    head.mode = 2;
    head.methodBytes = std::move(methodBytes);
    return head;
}

// The method bytes of a written block (its payload after the 16-byte head).
Bytes MethodBytes(const OVFile::CFileIndexData& block) {
    // The payload must hold at least the 16 bytes of the head for this range to be valid.
    return Bytes(block.payload.begin() + 16, block.payload.end());
}

// Key(4) gives 30 31 32 33: each byte differs, so a decoder that returns the wrong slice or order
// fails the comparison.
Bytes Key(std::size_t size) {
    Bytes key(size);
    for (std::size_t i = 0; i < size; ++i) {
        key[i] = static_cast<std::uint8_t>(0x30 + i);
    }
    return key;
}

class Decoder : public ::testing::Test {
protected:
    void SetUp() override { EnsureLibrary(); }
};

TEST_F(Decoder, Blowfish448PasswordBlockIsEightyBytes) {
    // CK (56) || MD5(CK) (16) is 72 bytes, padded to 80.
    const Bytes ck = Key(56);
    const auto block = CPasswordKeyBlockWriter(L"pw").Write(Head(4, 56), ck);
    ASSERT_EQ(80u, MethodBytes(block).size());
    Bytes out;
    OVFile::CEncodeInfoDataPasswordDecoder decoder(L"pw");
    EXPECT_TRUE(decoder.Decode(Head(4, 56, MethodBytes(block)), out));
    EXPECT_EQ(ck, out);
}

// The password key expected here is MD5 of the password's UTF-16 code units, so "ab" becomes 61 00
// 62 00; the plaintext is CK followed by MD5(CK), 16 + 16 = 32 bytes.
TEST_F(Decoder, PasswordKeyIsMd5OfUtf16CodeUnits) {
    const Bytes ck = Key(16);
    Bytes plain = ck;
    Append(plain, Md5(ck));
    Aes128Encrypt(1, Md5({0x61, 0x00, 0x62, 0x00}), plain);
    Bytes out;
    EXPECT_TRUE(OVFile::CEncodeInfoDataPasswordDecoder(L"ab").Decode(Head(2, 16, plain), out));
    EXPECT_EQ(ck, out);
    // A trailing space changes the password key, so the same block must no longer decode.
    EXPECT_FALSE(OVFile::CEncodeInfoDataPasswordDecoder(L"ab ").Decode(Head(2, 16, plain), out));
}

TEST_F(Decoder, MultiAuthDigestTakesHalfThePasswordBytes) {
    const Bytes ck = Key(16);
    const Bytes h = Md5({1, 2, 3});
    // V over CK, flags, then only 61 00 of "ab" (two characters: two bytes), then H.
    auto block = [&](const Bytes& passwordPart) {
        // V is CK, the flags word 3, the given password bytes and H; its MD5 follows CK in the
        // plaintext, which is encrypted first under the password key and then under H.
        Bytes v = ck;
        PutU32(v, 3);
        Append(v, passwordPart);
        Append(v, h);
        Bytes e = ck;
        Append(e, Md5(v));
        Aes128Encrypt(2, Md5({0x61, 0x00, 0x62, 0x00}), e);
        Aes128Encrypt(2, h, e);
        // The method bytes carry the flags word ahead of the two encrypted layers.
        Bytes method;
        PutU32(method, 3);
        Append(method, e);
        return Head(6, 16, method);
    };
    OVFile::CMultiAuthParam param;
    param.SetFlags(OVFile::MULTIAUTH_PASSWORD | OVFile::MULTIAUTH_KEYFILE);
    param.SetPassword(L"ab");
    param.SetFileHash(h.data(), h.size());
    OVFile::CEncodeInfoDataMultiAuthDecoder decoder(param);
    Bytes out;
    EXPECT_TRUE(decoder.Decode(block({0x61, 0x00}), out));
    EXPECT_EQ(ck, out);
    // All four bytes of "ab" in V give another digest, so a decoder that takes only half the bytes
    // must refuse this block.
    EXPECT_FALSE(decoder.Decode(block({0x61, 0x00, 0x62, 0x00}), out));
}

TEST_F(Decoder, MultiAuthPasswordOutsideTheBmpCountsCodeUnits) {
    // U+1F600 is two UTF-16 code units, so V takes two of its four bytes.
    const std::wstring password = L"\U0001F600";
    CMultiAuthSecrets s;
    s.flags = 1 | 2;
    s.password = password;
    s.fileHash = Md5({7});
    const Bytes ck = Key(32);
    const auto block = CMultiAuthKeyBlockWriter(s).Write(Head(2, 32), ck);
    OVFile::CMultiAuthParam param;
    param.SetFlags(s.flags);
    param.SetPassword(password.c_str());
    param.SetFileHash(s.fileHash.data(), s.fileHash.size());
    Bytes out;
    // The decoder gets the same secrets through CMultiAuthParam, so success shows that writer and
    // decoder count the same code units for a character outside the BMP.
    EXPECT_TRUE(OVFile::CEncodeInfoDataMultiAuthDecoder(param).Decode(
        Head(2, 32, MethodBytes(block)), out));
    EXPECT_EQ(ck, out);
}

// Whatever a key block holds, decoding answers false or throws (a failed attempt) and never
// reads outside the block: heads with absurd key lengths and method bytes of every small size.
TEST_F(Decoder, HostileBlocksFailCleanly) {
    const Bytes h = Md5({9});
    const Bytes u(16, 0x42);
    OVFile::CMultiAuthParam param;
    // Flags 0xF select all four factors and every secret is supplied, so the multi-authentication
    // decoder lacks none of its inputs.
    param.SetFlags(0xF);
    param.SetPassword(L"pw");
    param.SetFileHash(h.data(), h.size());
    param.SetUniqueInformation(u.data(), u.size());
    param.SetPrivateKey(RecipientKey().privateDer.data(), RecipientKey().privateDer.size());

    const Bytes privateKey = RecipientKey().privateDer;
    // One decoder of each kind, all given the same blocks; the RSA decoder gets the recipient's
    // private key and the bytes decoder the hash h.
    std::vector<std::unique_ptr<OVFile::CEncodeInfoDataDecoder>> decoders;
    decoders.push_back(std::make_unique<OVFile::CEncodeInfoDataPasswordDecoder>(L"pw"));
    decoders.push_back(std::make_unique<OVFile::CEncodeInfoDataPasswordLessDecoder>());
    decoders.push_back(std::make_unique<OVFile::CEncodeInfoDataRsaKeyDecoder>(privateKey));
    decoders.push_back(std::make_unique<OVFile::CEncodeInfoDataBytes2Decoder>(h));
    decoders.push_back(std::make_unique<OVFile::CEncodeInfoDataMultiAuthDecoder>(param));

    // A fixed seed gives the same random bytes on every run, so a failing case can be reproduced.
    std::mt19937 random(20240611);
    // Lengths near the 32-bit limit are those where adding a digest or padding size to the key
    // length would wrap; sizes sit around 16-byte block edges and around 256 bytes, the size of a
    // 2048-bit RSA ciphertext.
    const std::uint32_t keyLengths[] = {0, 1, 16, 56, 0x7FFFFFFF, 0xFFFFFFF0, 0xFFFFFFFF};
    const std::size_t sizes[] = {0, 1, 4, 15, 16, 17, 20, 32, 48, 64, 255, 256, 260, 257};
    for (const std::uint32_t keyLength : keyLengths) {
        for (const std::size_t size : sizes) {
            Bytes bytes(size);
            for (auto& b : bytes) {
                b = static_cast<std::uint8_t>(random());
            }
            if (size >= 4) {
                bytes[0] = 0x0F; // the multi-authentication flags match, so its layers run
                bytes[1] = bytes[2] = bytes[3] = 0;
            }
            for (auto& decoder : decoders) {
                Bytes out;
                bool opened = false;
                try {
                    // Every block claims algorithm 2 with 16-byte blocks; only the key length and
                    // method bytes vary.
                    opened = decoder->Decode(Head(2, keyLength, bytes), out);
                } catch (...) {
                    Exception::ConvertCurrentException();
                }
                EXPECT_FALSE(opened) << "key length " << keyLength << ", " << size << " bytes";
            }
        }
    }
}

} // namespace
