// Randomised cross-checks: CBC against OpenSSL, and the two AES paths against each other.
#include "CipherTestHelpers.h"

#include "library/crypto/endecrypt/CEnDecryptAESImp.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>

using namespace VRAXLibV3;
using namespace CipherTest;

namespace {

// Blowfish lives in OpenSSL 3's legacy provider; loading a provider explicitly turns off the
// implicit default one, so both are loaded for the life of the test program.
struct SProviders {
    // Both providers load at construction. A null handle means that provider failed to load, and
    // fetches of ciphers it supplies then return null.
    OSSL_PROVIDER* base = OSSL_PROVIDER_load(nullptr, "default");
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    // Unloads in the reverse order of loading and skips handles that failed to load.
    ~SProviders() {
        if (legacy != nullptr) {
            OSSL_PROVIDER_unload(legacy);
        }
        if (base != nullptr) {
            OSSL_PROVIDER_unload(base);
        }
    }
};

using CipherPtr = std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)>;

// Null when OpenSSL does not offer the cipher.
CipherPtr FetchCipher(const char* name) {
    // As a function-local static, the providers load on the first fetch and stay loaded until the
    // program exits, so every fetched EVP_CIPHER stays usable.
    static const SProviders providers;
    return CipherPtr(EVP_CIPHER_fetch(nullptr, name, nullptr), EVP_CIPHER_free);
}

// OpenSSL CBC without padding.
Bytes OpenSSLCBC(EVP_CIPHER* type, const Bytes& key, const Bytes& iv, const Bytes& in,
                 bool encrypt) {
    // unique_ptr frees the context on every return path, including after a failed EXPECT.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    // Initialisation is split in two. The first call picks the cipher without a key, so the key
    // length can still be changed; Blowfish takes lengths such as 41 bytes. The second call
    // supplies key and IV, with -1 keeping the direction already chosen.
    EXPECT_EQ(EVP_CipherInit_ex2(ctx.get(), type, nullptr, nullptr, encrypt ? 1 : 0, nullptr), 1);
    EXPECT_EQ(EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(key.size())), 1);
    EXPECT_EQ(EVP_CipherInit_ex2(ctx.get(), nullptr, key.data(), iv.data(), -1, nullptr), 1);
    // Padding is off because inputs are whole blocks and the library's output is as long as its
    // input, so OpenSSL must not append a padding block.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // Spare room beyond the input; the vector is trimmed afterwards to the bytes actually written
    // by Update and Final.
    Bytes out(in.size() + 32);
    int written = 0;
    int last = 0;
    EXPECT_EQ(
        EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())),
        1);
    EXPECT_EQ(EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last), 1);
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

// One cross-check case: the OpenSSL cipher name, the library algorithm and the key length in
// bytes. The Blowfish rows reuse one OpenSSL name with key lengths from 8 to 56, including 41.
struct SCrossCase {
    const char* openssl;
    std::uint32_t algorithm;
    std::uint32_t keyLength;
};

const SCrossCase CROSS_CASES[] = {
    {"AES-128-CBC", ENDECRYPT_ALG_AES, 16},
    {"AES-192-CBC", ENDECRYPT_ALG_AES, 24},
    {"AES-256-CBC", ENDECRYPT_ALG_AES, 32},
    {"CAMELLIA-128-CBC", ENDECRYPT_ALG_CAMELLIA, 16},
    {"CAMELLIA-192-CBC", ENDECRYPT_ALG_CAMELLIA, 24},
    {"CAMELLIA-256-CBC", ENDECRYPT_ALG_CAMELLIA, 32},
    {"BF-CBC", ENDECRYPT_ALG_BLOWFISH, 8},
    {"BF-CBC", ENDECRYPT_ALG_BLOWFISH, 16},
    {"BF-CBC", ENDECRYPT_ALG_BLOWFISH, 32},
    {"BF-CBC", ENDECRYPT_ALG_BLOWFISH, 41},
    {"BF-CBC", ENDECRYPT_ALG_BLOWFISH, 56},
};

// Our CBC over `in` (in place), with a chosen AES path.
Bytes OursCBC(const SCrossCase& c, _tagAESPATH path, const Bytes& key, const Bytes& iv, Bytes data,
              bool encrypt) {
    // A new cipher is prepared on every call, so encryption and decryption each start from the
    // given IV. For non-AES ciphers dynamic_cast yields null and path has no effect.
    CEnDecrypt cipher;
    Prepare(cipher, c.algorithm, ENDECRYPT_MODE_CBC, key, iv);
    if (auto* aes = dynamic_cast<CEnDecryptAESImp*>(cipher.GetCipher())) {
        aes->SelectPath(path);
    }
    const auto size = static_cast<std::int64_t>(data.size());
    if (encrypt) {
        // The same buffer is source and destination, so the result depends on in-place operation
        // working.
        cipher.Encrypt(data.data(), data.data(), size);
    } else {
        cipher.Decrypt(data.data(), data.data(), size);
    }
    return data;
}

} // namespace

TEST(EnDecryptCrossCheck, CBCMatchesOpenSSL) {
    // The fixed seed keeps random keys, IVs and lengths identical between runs, so a failure can
    // be reproduced.
    std::mt19937 rng(2024);
    bool blowFishSkipped = false;
    for (const auto& c : CROSS_CASES) {
        SCOPED_TRACE(std::string(c.openssl) + " key " + std::to_string(c.keyLength));
        const CipherPtr type = FetchCipher(c.openssl);
        if (!type) {
            // Only Blowfish may be missing, since it needs the legacy provider. A missing AES or
            // Camellia cipher stops the test.
            ASSERT_EQ(c.algorithm, ENDECRYPT_ALG_BLOWFISH) << "OpenSSL lacks " << c.openssl;
            blowFishSkipped = true; // no legacy provider: only the known answers cover it
            continue;
        }
        // Blowfish halves are little-endian here and big-endian in OpenSSL.
        const bool swap = c.algorithm == ENDECRYPT_ALG_BLOWFISH;
        // SwapHalves is its own inverse, so this one lambda maps the library layout to OpenSSL's
        // and back. It returns the input unchanged for AES and Camellia.
        auto theirs = [&](const Bytes& v) { return swap ? SwapHalves(v) : v; };
        const std::uint32_t blockSize = BlockSizeOf(c.algorithm);
        for (int round = 0; round < 12; ++round) {
            const Bytes key = RandomBytes(rng, c.keyLength);
            const Bytes iv = RandomBytes(rng, blockSize);
            // Length is 1 to 70 whole blocks, because rng() % 70 gives 0..69. That is 16..1120
            // bytes for AES and Camellia, and 8..560 for Blowfish.
            const Bytes plain = RandomBytes(rng, blockSize * (1 + rng() % 70));
            // The IV and plaintext are swapped into OpenSSL order and encrypted there. The result
            // is swapped back, so expected is in the library's layout.
            const Bytes expected =
                theirs(OpenSSLCBC(type.get(), key, theirs(iv), theirs(plain), true));
            // Both paths are tried for every case, so non-AES ciphers simply run twice.
            for (auto path : {ENDECRYPT_AES_PATH_NI, ENDECRYPT_AES_PATH_TABLE}) {
                EXPECT_EQ(OursCBC(c, path, key, iv, plain, true), expected) << path;
                // Decrypting the OpenSSL ciphertext must give back the plaintext, which checks
                // decryption apart from the library's own encryption.
                EXPECT_EQ(OursCBC(c, path, key, iv, expected, false), plain) << path;
            }
        }
    }
    // The skip is reported only after the loop, so the AES and Camellia results still count while
    // the missing Blowfish cross-check is flagged.
    if (blowFishSkipped) {
        GTEST_SKIP() << "OpenSSL legacy provider missing; Blowfish not cross-checked";
    }
}

TEST(EnDecryptCrossCheck, AESTableAndHardwarePathsAgree) {
    // Without AES instructions the hardware path cannot be selected, so there would be nothing to
    // compare.
    if (!CEnDecryptAESImp::IsHardwareAvailable()) {
        GTEST_SKIP() << "no AES instructions on this processor";
    }
    std::mt19937 rng(99);
    for (std::uint32_t keyLength : {16u, 24u, 32u}) {
        for (int round = 0; round < 20; ++round) {
            const Bytes key = RandomBytes(rng, keyLength);
            const Bytes block = RandomBytes(rng, 16);
            // The implementation class is used directly, with no CEnDecrypt or mode, to compare
            // the raw block functions. Each path is chosen before SetKey.
            CEnDecryptAESImp table;
            CEnDecryptAESImp hardware;
            ASSERT_TRUE(table.SelectPath(ENDECRYPT_AES_PATH_TABLE));
            ASSERT_TRUE(hardware.SelectPath(ENDECRYPT_AES_PATH_NI));
            table.SetKey(key.data(), keyLength, 16);
            hardware.SetKey(key.data(), keyLength, 16);
            Bytes a(16), b(16);
            table.EncryptBlock(block.data(), a.data());
            hardware.EncryptBlock(block.data(), b.data());
            EXPECT_EQ(a, b);
            // The random block goes to DecryptBlock without having been encrypted, so both paths
            // must agree on any input, not only on round trips.
            table.DecryptBlock(block.data(), a.data());
            hardware.DecryptBlock(block.data(), b.data());
            EXPECT_EQ(a, b);
        }
    }
}
