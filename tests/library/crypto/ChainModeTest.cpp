// Chain modes, CEnDecrypt creation and the error values of the cipher layer.
#include "CipherTestHelpers.h"

#include "library/crypto/endecrypt/CChainModeCBCImp.h"
#include "library/crypto/endecrypt/CChainModeECBImp.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace VRAXLibV3;
using namespace CipherTest;

namespace {

// One row of the algorithm table. keyLength is in bytes, so BlowFish448 uses 56.
struct SAlgorithm {
    const char* name;
    std::uint32_t algorithm;
    std::uint32_t keyLength;
};

// Every chain-mode test runs each of these rows in both modes.
const SAlgorithm ALGORITHMS[] = {
    {"AES128", ENDECRYPT_ALG_AES, 16},           {"AES256", ENDECRYPT_ALG_AES, 32},
    {"BlowFish128", ENDECRYPT_ALG_BLOWFISH, 16}, {"BlowFish448", ENDECRYPT_ALG_BLOWFISH, 56},
    {"Camellia128", ENDECRYPT_ALG_CAMELLIA, 16}, {"Camellia256", ENDECRYPT_ALG_CAMELLIA, 32},
};

const std::uint32_t MODES[] = {ENDECRYPT_MODE_ECB, ENDECRYPT_MODE_CBC};

// XOR with a constant; fails on the block whose first byte is 0xFF. Lets the tests see what
// the CBC mode does when a block fails part-way through a message.
class CFailingCipher : public CEnDecryptImp {
public:
    // Apply works on 8 bytes per block, matching the 8 handed to the base.
    CFailingCipher() : CEnDecryptImp(8) {}
    // Accepts any key, since the transform ignores it.
    std::int32_t SetKey(const std::uint8_t*, std::uint32_t, std::uint32_t) override { return 0; }
    // Encryption and decryption are the same XOR, which is its own inverse.
    std::int32_t EncryptBlock(const std::uint8_t* in, std::uint8_t* out) override {
        return Apply(in, out);
    }
    std::int32_t DecryptBlock(const std::uint8_t* in, std::uint8_t* out) override {
        return Apply(in, out);
    }

private:
    static std::int32_t Apply(const std::uint8_t* in, std::uint8_t* out) {
        // Tests the input block itself. Under CBC encryption that input is the plaintext XORed
        // with the chain. The same error code is thrown in both directions.
        if (in[0] == 0xFF) {
            throw ENDECRYPT_E_AES_ENCRYPT;
        }
        for (int i = 0; i < 8; ++i) {
            out[i] = in[i] ^ 0x5A;
        }
        return 0;
    }
};

} // namespace

// Each case expects the first error thrown across Create, SetKey and SetIV, in that order; 0 means
// all three passed.
TEST(EnDecryptErrors, CreateKeyAndVectorChecks) {
    struct SCase {
        const char* name;
        std::uint32_t algorithm;
        std::uint32_t mode;
        std::uint32_t keyLength;
        std::uint32_t blockSize;
        std::uint32_t ivLength;
        std::uint32_t expected;
    };
    // "algorithm before mode" gives both an unknown algorithm 5 and an unknown mode 9; the
    // algorithm error wins. "AES key 20, block 8" has two bad lengths, and the key length is
    // reported.
    const SCase cases[] = {
        {"unknown algorithm 0", 0, ENDECRYPT_MODE_CBC, 16, 16, 0, ENDECRYPT_E_ALGORITHM},
        {"unknown algorithm 3", 3, ENDECRYPT_MODE_CBC, 16, 16, 0, ENDECRYPT_E_ALGORITHM},
        {"algorithm before mode", 5, 9, 16, 16, 0, ENDECRYPT_E_ALGORITHM},
        {"unknown mode 0", ENDECRYPT_ALG_AES, 0, 16, 16, 0, ENDECRYPT_E_MODE},
        {"unknown mode 3", ENDECRYPT_ALG_CAMELLIA, 3, 16, 16, 0, ENDECRYPT_E_MODE},
        {"AES-192 allowed", ENDECRYPT_ALG_AES, ENDECRYPT_MODE_CBC, 24, 16, 0, 0},
        {"AES key 15", ENDECRYPT_ALG_AES, ENDECRYPT_MODE_CBC, 15, 16, 0, ENDECRYPT_E_KEY_LENGTH},
        {"AES key 20, block 8", ENDECRYPT_ALG_AES, ENDECRYPT_MODE_CBC, 20, 8, 0,
         ENDECRYPT_E_KEY_LENGTH},
        {"AES block 8", ENDECRYPT_ALG_AES, ENDECRYPT_MODE_CBC, 16, 8, 0, ENDECRYPT_E_LENGTH},
        {"Camellia key 64", ENDECRYPT_ALG_CAMELLIA, ENDECRYPT_MODE_ECB, 64, 16, 0,
         ENDECRYPT_E_KEY_LENGTH},
        {"Camellia block 32", ENDECRYPT_ALG_CAMELLIA, ENDECRYPT_MODE_ECB, 32, 32, 0,
         ENDECRYPT_E_LENGTH},
        {"BlowFish key 7", ENDECRYPT_ALG_BLOWFISH, ENDECRYPT_MODE_CBC, 7, 8, 0,
         ENDECRYPT_E_KEY_LENGTH},
        {"BlowFish key 57", ENDECRYPT_ALG_BLOWFISH, ENDECRYPT_MODE_CBC, 57, 8, 0,
         ENDECRYPT_E_KEY_LENGTH},
        {"BlowFish key 8", ENDECRYPT_ALG_BLOWFISH, ENDECRYPT_MODE_CBC, 8, 8, 8, 0},
        {"BlowFish key 56", ENDECRYPT_ALG_BLOWFISH, ENDECRYPT_MODE_CBC, 56, 8, 0, 0},
        {"BlowFish block 16", ENDECRYPT_ALG_BLOWFISH, ENDECRYPT_MODE_CBC, 16, 16, 0,
         ENDECRYPT_E_LENGTH},
        {"AES vector 17", ENDECRYPT_ALG_AES, ENDECRYPT_MODE_CBC, 16, 16, 17, ENDECRYPT_E_IV_LENGTH},
        {"BlowFish vector 9", ENDECRYPT_ALG_BLOWFISH, ENDECRYPT_MODE_CBC, 16, 8, 9,
         ENDECRYPT_E_IV_LENGTH},
        {"ECB vector 17", ENDECRYPT_ALG_CAMELLIA, ENDECRYPT_MODE_ECB, 16, 16, 17,
         ENDECRYPT_E_IV_LENGTH},
    };
    // Long enough for every length in the table; each call reads only the length it is given.
    const Bytes key(64, 0x42);
    const Bytes iv(32, 0x17);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEnDecrypt cipher;
        EXPECT_EQ(ThrownError([&] {
                      CEnDecrypt::Create(c.algorithm, c.mode, cipher);
                      cipher.SetKey(key.data(), c.keyLength, c.blockSize);
                      cipher.SetIV(iv.data(), c.ivLength);
                  }),
                  c.expected);
    }
    // A missing key is refused alike by every cipher, whatever the length given.
    const std::pair<std::uint32_t, std::uint32_t> ciphers[] = {
        {ENDECRYPT_ALG_AES, 16}, {ENDECRYPT_ALG_BLOWFISH, 8}, {ENDECRYPT_ALG_CAMELLIA, 16}};
    for (const auto& [algorithm, blockSize] : ciphers) {
        CEnDecrypt cipher;
        EXPECT_EQ(ThrownError([&] {
                      CEnDecrypt::Create(algorithm, ENDECRYPT_MODE_CBC, cipher);
                      // A null key is refused with a key-length error even though 16 is a valid
                      // length.
                      cipher.SetKey(nullptr, 16, blockSize);
                  }),
                  ENDECRYPT_E_KEY_LENGTH)
            << "algorithm " << algorithm;
    }
}

TEST(EnDecryptErrors, OperationFailures) {
    const Bytes key(16, 1);
    Bytes data(32, 0);
    for (std::uint32_t mode : MODES) {
        SCOPED_TRACE(mode);
        CEnDecrypt cipher;
        Prepare(cipher, ENDECRYPT_ALG_AES, mode, key, {});
        // 17 and 31 are not multiples of the 16-byte AES block.
        EXPECT_EQ(ThrownError([&] { cipher.Encrypt(data.data(), data.data(), 17); }),
                  ENDECRYPT_E_LENGTH);
        EXPECT_EQ(ThrownError([&] { cipher.Decrypt(data.data(), data.data(), 31); }),
                  ENDECRYPT_E_LENGTH);

        // AES refuses to work without a key schedule.
        CEnDecrypt unkeyed;
        CEnDecrypt::Create(ENDECRYPT_ALG_AES, mode, unkeyed);
        // Leaving out the vector is allowed; only the missing key schedule makes the calls below
        // fail.
        unkeyed.SetIV(nullptr, 0);
        EXPECT_EQ(ThrownError([&] { unkeyed.Encrypt(data.data(), data.data(), 16); }),
                  ENDECRYPT_E_AES_ENCRYPT);
        EXPECT_EQ(ThrownError([&] { unkeyed.Decrypt(data.data(), data.data(), 16); }),
                  ENDECRYPT_E_AES_DECRYPT);
    }
    // Nothing created.
    CEnDecrypt empty;
    // A cipher never given an algorithm fails with the algorithm error on first use.
    EXPECT_EQ(ThrownError([&] { empty.Decrypt(data.data(), data.data(), 16); }),
              ENDECRYPT_E_ALGORITHM);
}

TEST(ChainMode, ZeroOrNegativeLengthWritesNothing) {
    const Bytes input(32, 0x11);
    for (const auto& a : ALGORITHMS) {
        for (std::uint32_t mode : MODES) {
            SCOPED_TRACE(std::string(a.name) + " mode " + std::to_string(mode));
            CEnDecrypt cipher;
            Prepare(cipher, a.algorithm, mode, Bytes(a.keyLength, 3), {});
            Bytes out(32, 0xAA);
            // A zero or negative length returns 0 and leaves the 0xAA filler untouched.
            EXPECT_EQ(cipher.Encrypt(input.data(), out.data(), 0), 0);
            EXPECT_EQ(cipher.Decrypt(input.data(), out.data(), 0), 0);
            EXPECT_EQ(cipher.Decrypt(input.data(), out.data(), -16), 0);
            EXPECT_EQ(out, Bytes(32, 0xAA));
        }
    }
}

TEST(ChainMode, InPlaceEqualsSeparateBuffers) {
    std::mt19937 rng(7);
    for (const auto& a : ALGORITHMS) {
        for (std::uint32_t mode : MODES) {
            SCOPED_TRACE(std::string(a.name) + " mode " + std::to_string(mode));
            const std::uint32_t blockSize = BlockSizeOf(a.algorithm);
            const Bytes key = RandomBytes(rng, a.keyLength);
            const Bytes iv = RandomBytes(rng, blockSize);
            // 29 blocks: several groups of the parallel decryption plus a remainder.
            const Bytes plain = RandomBytes(rng, 29 * blockSize);
            // 29 × 16 = 464 bytes for AES and Camellia, and 29 × 8 = 232 for BlowFish.
            const auto size = static_cast<std::int64_t>(plain.size());

            CEnDecrypt separate;
            Prepare(separate, a.algorithm, mode, key, iv);
            Bytes encrypted(plain.size());
            separate.Encrypt(plain.data(), encrypted.data(), size);
            // Reset takes the chain back to the vector. Without it, CBC decryption would continue
            // from the last encrypted block.
            separate.Reset();
            Bytes decrypted(plain.size());
            separate.Decrypt(encrypted.data(), decrypted.data(), size);
            EXPECT_EQ(decrypted, plain);

            CEnDecrypt inPlace;
            Prepare(inPlace, a.algorithm, mode, key, iv);
            Bytes buffer = plain;
            inPlace.Encrypt(buffer.data(), buffer.data(), size);
            // Encrypting in place must produce exactly the ciphertext that separate buffers
            // produced.
            EXPECT_EQ(buffer, encrypted);
            inPlace.Reset();
            inPlace.Decrypt(buffer.data(), buffer.data(), size);
            EXPECT_EQ(buffer, plain);
        }
    }
}

TEST(ChainMode, CBCCarriesOverCallsUntilReset) {
    std::mt19937 rng(11);
    for (const auto& a : ALGORITHMS) {
        SCOPED_TRACE(a.name);
        const std::uint32_t blockSize = BlockSizeOf(a.algorithm);
        const Bytes key = RandomBytes(rng, a.keyLength);
        // 19 blocks, split after 11, so each call covers whole blocks.
        const Bytes message = RandomBytes(rng, 19 * blockSize);
        const std::size_t split = 11 * blockSize;
        const auto total = static_cast<std::int64_t>(message.size());
        const auto first = static_cast<std::int64_t>(split);

        CEnDecrypt cipher;
        Prepare(cipher, a.algorithm, ENDECRYPT_MODE_CBC, key, {});
        Bytes whole(message.size());
        // Random bytes stand in for ciphertext; only the equality of outputs matters.
        cipher.Decrypt(message.data(), whole.data(), total);

        // Two calls without Reset continue the same message.
        cipher.Reset();
        Bytes pieces(message.size());
        cipher.Decrypt(message.data(), pieces.data(), first);
        // The second call continues the chain from the last block of the first call.
        cipher.Decrypt(message.data() + split, pieces.data() + split, total - first);
        EXPECT_EQ(pieces, whole);

        // With Reset the second part starts again from the zero vector.
        cipher.Reset();
        cipher.Decrypt(message.data(), pieces.data(), first);
        cipher.Reset();
        cipher.Decrypt(message.data() + split, pieces.data() + split, total - first);
        // With no vector given, the fresh cipher starts from the zero vector.
        CEnDecrypt fresh;
        Prepare(fresh, a.algorithm, ENDECRYPT_MODE_CBC, key, {});
        Bytes second(message.size() - split);
        fresh.Decrypt(message.data() + split, second.data(), total - first);
        // Only the second part is compared, since the first part was decrypted from the same
        // starting state in both paths.
        EXPECT_EQ(Bytes(pieces.begin() + first, pieces.end()), second);

        // Encryption chains the same way.
        cipher.Reset();
        Bytes encryptedWhole(message.size());
        cipher.Encrypt(message.data(), encryptedWhole.data(), total);
        cipher.Reset();
        cipher.Encrypt(message.data(), pieces.data(), first);
        cipher.Encrypt(message.data() + split, pieces.data() + split, total - first);
        EXPECT_EQ(pieces, encryptedWhole);
    }
}

TEST(ChainMode, VectorIsZeroFilledToTheBlockSize) {
    std::mt19937 rng(5);
    for (const auto& a : ALGORITHMS) {
        SCOPED_TRACE(a.name);
        const std::uint32_t blockSize = BlockSizeOf(a.algorithm);
        const Bytes key = RandomBytes(rng, a.keyLength);
        const Bytes message = RandomBytes(rng, 3 * blockSize);
        const auto size = static_cast<std::int64_t>(message.size());

        // No vector: the first CBC block is plain block decryption.
        CEnDecrypt cbc;
        Prepare(cbc, a.algorithm, ENDECRYPT_MODE_CBC, key, {});
        CEnDecrypt ecb;
        Prepare(ecb, a.algorithm, ENDECRYPT_MODE_ECB, key, {});
        Bytes viaCBC(message.size());
        Bytes viaECB(message.size());
        cbc.Decrypt(message.data(), viaCBC.data(), size);
        // Only one block goes through ECB. The first CBC block XORs with a zero vector, so the two
        // must match.
        ecb.Decrypt(message.data(), viaECB.data(), blockSize);
        EXPECT_TRUE(std::equal(viaECB.begin(), viaECB.begin() + blockSize, viaCBC.begin()));

        // An 8-byte identifier fills the start of an otherwise zero vector.
        const Bytes id = RandomBytes(rng, 8);
        // The identifier followed by zeros: 8 + 8 bytes for the 16-byte ciphers, and the
        // identifier alone for BlowFish's 8-byte block.
        Bytes padded(blockSize, 0);
        std::memcpy(padded.data(), id.data(), id.size());
        CEnDecrypt shortIV;
        Prepare(shortIV, a.algorithm, ENDECRYPT_MODE_CBC, key, id);
        CEnDecrypt fullIV;
        Prepare(fullIV, a.algorithm, ENDECRYPT_MODE_CBC, key, padded);
        Bytes outShort(message.size());
        Bytes outFull(message.size());
        shortIV.Decrypt(message.data(), outShort.data(), size);
        fullIV.Decrypt(message.data(), outFull.data(), size);
        EXPECT_EQ(outShort, outFull);
    }
}

TEST(ChainMode, FailingBlockRestartsTheChain) {
    CFailingCipher cipher;
    CChainModeCBCImp cbc;
    const Bytes iv = {1, 2, 3, 4, 5, 6, 7, 8};
    // Eight vector bytes match the 8-byte block of CFailingCipher.
    cbc.SetIV(cipher, iv.data(), 8);

    Bytes first(8, 0x10);
    Bytes expected(8);
    // This is the first block from a fresh chain: (0x10 ^ iv) ^ 0x5A.
    cbc.Encrypt(cipher, first.data(), expected.data(), 8);

    // Advance the chain, then fail on the second block of a message.
    Bytes out(16);
    // After this call the chain holds this block's output.
    cbc.Encrypt(cipher, first.data(), out.data(), 8);
    Bytes failing(16, 0x00);
    // The first block of the next call encrypts 0x00 ^ out, so the new chain byte is out[0] ^
    // 0x5A. XORing that with this value gives exactly 0xFF.
    failing[8] = 0xFF ^ out[0] ^ 0x5A; // XORs with the chain into a leading 0xFF
    EXPECT_EQ(ThrownError([&] { cbc.Encrypt(cipher, failing.data(), out.data(), 16); }),
              ENDECRYPT_E_AES_ENCRYPT);

    // The next block is chained from the initial vector again.
    Bytes after(8);
    // Matching expected shows the failure put the chain back to the initial vector.
    cbc.Encrypt(cipher, first.data(), after.data(), 8);
    EXPECT_EQ(after, expected);

    // The same for decryption.
    Bytes ciphertext(16, 0x20);
    // CBC decryption feeds ciphertext straight to the cipher, so a leading 0xFF in the second
    // block fails directly.
    ciphertext[8] = 0xFF;
    EXPECT_EQ(ThrownError([&] { cbc.Decrypt(cipher, ciphertext.data(), out.data(), 16); }),
              ENDECRYPT_E_AES_ENCRYPT);
    Bytes decrypted(8);
    cbc.Decrypt(cipher, ciphertext.data(), decrypted.data(), 8);
    for (int i = 0; i < 8; ++i) {
        // The expected value D(0x20) ^ iv, that is 0x20 ^ 0x5A ^ iv, is what a fresh chain gives.
        EXPECT_EQ(decrypted[i], 0x20 ^ 0x5A ^ iv[i]);
    }
}
