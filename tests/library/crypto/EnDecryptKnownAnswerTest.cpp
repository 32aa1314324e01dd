// Known-answer tests of the three block ciphers against their published vectors.
#include "CipherTestHelpers.h"

#include "library/crypto/endecrypt/CEnDecryptAESImp.h"

#include <gtest/gtest.h>

using namespace VRAXLibV3;
using namespace CipherTest;

namespace {

// One known-answer case: the algorithm tag, then key, single-block plaintext and expected
// ciphertext as hex strings that FromHex turns into bytes. The name goes to SCOPED_TRACE so a
// failure reports which vector broke.
struct SVector {
    const char* name;
    std::uint32_t algorithm;
    const char* key;
    const char* plain;
    const char* cipher;
};

// Single blocks in ECB: FIPS-197 appendix C, RFC 3713 appendix A.
const SVector BLOCK_VECTORS[] = {
    {"AES128", ENDECRYPT_ALG_AES, "000102030405060708090a0b0c0d0e0f",
     "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"AES192", ENDECRYPT_ALG_AES, "000102030405060708090a0b0c0d0e0f1011121314151617",
     "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"AES256", ENDECRYPT_ALG_AES,
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"Camellia128", ENDECRYPT_ALG_CAMELLIA, "0123456789abcdeffedcba9876543210",
     "0123456789abcdeffedcba9876543210", "67673138549669730857065648eabe43"},
    {"Camellia192", ENDECRYPT_ALG_CAMELLIA, "0123456789abcdeffedcba98765432100011223344556677",
     "0123456789abcdeffedcba9876543210", "b4993401b3e996f84ee5cee7d79b09b9"},
    {"Camellia256", ENDECRYPT_ALG_CAMELLIA,
     "0123456789abcdeffedcba987654321000112233445566778899aabbccddeeff",
     "0123456789abcdeffedcba9876543210", "9acc237dff16d76c20ef7c919e3a7509"},
};

// Schneier's vectors, including the variable-key-length set; the halves there are big-endian.
const SVector BLOWFISH_VECTORS[] = {
    {"Zero", ENDECRYPT_ALG_BLOWFISH, "0000000000000000", "0000000000000000", "4ef997456198dd78"},
    {"Ones", ENDECRYPT_ALG_BLOWFISH, "ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
    {"Bit", ENDECRYPT_ALG_BLOWFISH, "3000000000000000", "1000000000000001", "7d856f9a613063f2"},
    {"Mixed", ENDECRYPT_ALG_BLOWFISH, "0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
    {"Mixed2", ENDECRYPT_ALG_BLOWFISH, "fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
    {"Random", ENDECRYPT_ALG_BLOWFISH, "7ca110454a1a6e57", "01a1d6d039776742", "59c68245eb05282b"},
    {"Key8", ENDECRYPT_ALG_BLOWFISH, "f0e1d2c3b4a59687", "fedcba9876543210", "e87a244e2cc85e82"},
    {"Key16", ENDECRYPT_ALG_BLOWFISH, "f0e1d2c3b4a5968778695a4b3c2d1e0f", "fedcba9876543210",
     "93142887ee3be15c"},
    {"Key24", ENDECRYPT_ALG_BLOWFISH, "f0e1d2c3b4a5968778695a4b3c2d1e0f0011223344556677",
     "fedcba9876543210", "05044b62fa52d080"},
};

// Checks both directions against one vector. Reset comes before each call so each direction starts
// from the cipher's reset state, not whatever the previous call left. Both calls must return 0.
// Bytes are compared as hex so a mismatch prints readably. The buffer out is reused: decryption
// overwrites the ciphertext just checked.
void CheckBlock(CEnDecrypt& cipher, const Bytes& plain, const Bytes& expected) {
    const auto size = static_cast<std::int64_t>(plain.size());
    Bytes out(plain.size());
    cipher.Reset();
    EXPECT_EQ(cipher.Encrypt(plain.data(), out.data(), size), 0);
    EXPECT_EQ(ToHex(out), ToHex(expected));
    cipher.Reset();
    EXPECT_EQ(cipher.Decrypt(expected.data(), out.data(), size), 0);
    EXPECT_EQ(ToHex(out), ToHex(plain));
}

} // namespace

// Each AES and Camellia vector runs in ECB with an empty IV, which Prepare passes as null. The
// first CheckBlock uses whatever path the cipher starts on. For AES, GetCipher exposes the
// implementation, so the same keyed cipher is checked again after switching to the table path.
// Camellia gives a null dynamic_cast and is checked once.
TEST(EnDecryptKnownAnswer, AESAndCamelliaBlocks) {
    for (const auto& v : BLOCK_VECTORS) {
        SCOPED_TRACE(v.name);
        CEnDecrypt cipher;
        Prepare(cipher, v.algorithm, ENDECRYPT_MODE_ECB, FromHex(v.key), {});
        CheckBlock(cipher, FromHex(v.plain), FromHex(v.cipher));
        // AES gives the same answers on the table path as on the hardware path.
        if (auto* aes = dynamic_cast<CEnDecryptAESImp*>(cipher.GetCipher())) {
            // The table path is expected to be selectable on every processor, so failure here
            // stops the test rather than rechecking the starting path.
            ASSERT_TRUE(aes->SelectPath(ENDECRYPT_AES_PATH_TABLE));
            CheckBlock(cipher, FromHex(v.plain), FromHex(v.cipher));
        }
    }
}

// The vectors have big-endian halves, so plaintext and ciphertext both go through SwapHalves into
// the library layout before the check. For example, plain 0123456789abcdef becomes
// 67452301efcdab89.
TEST(EnDecryptKnownAnswer, BlowFishBlocksWithLittleEndianHalves) {
    for (const auto& v : BLOWFISH_VECTORS) {
        SCOPED_TRACE(v.name);
        CEnDecrypt cipher;
        Prepare(cipher, v.algorithm, ENDECRYPT_MODE_ECB, FromHex(v.key), {});
        CheckBlock(cipher, SwapHalves(FromHex(v.plain)), SwapHalves(FromHex(v.cipher)));
    }
}

// Four chained blocks exercise CBC chaining, not just the block function. A fresh cipher is
// prepared for each path, and the path is switched before any data is processed.
TEST(EnDecryptKnownAnswer, AESCBCMessage) {
    // NIST SP 800-38A, F.2.1 / F.2.2 (CBC-AES128), four blocks.
    const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
    const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                                "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
    const Bytes expected =
        FromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");
    for (auto path : {ENDECRYPT_AES_PATH_NI, ENDECRYPT_AES_PATH_TABLE}) {
        CEnDecrypt cipher;
        Prepare(cipher, ENDECRYPT_ALG_AES, ENDECRYPT_MODE_CBC, key, iv);
        // SelectPath returns false when the path is unavailable. Only the hardware path is
        // expected to fail, and then just that iteration is skipped; the table path still runs.
        if (!static_cast<CEnDecryptAESImp*>(cipher.GetCipher())->SelectPath(path)) {
            continue; // no hardware AES on this processor
        }
        // The trace is set after the skip, so only paths that actually run are labelled in failure
        // output.
        SCOPED_TRACE(path);
        CheckBlock(cipher, plain, expected);
    }
}
