/*
 * Checks the library's RSA key generator, encryptor/decryptor and key codec, using OpenSSL as the
 * reference. KeyPair generates and caches keys, and each test makes fresh objects with
 * NewEnDecryptor and imports the cached DER. Private keys come out as PKCS #8 and public keys as
 * PKCS #1, which OpenSSL re-encoding confirms byte for byte. The library's cipher blocks are
 * byte-reversed against the standard octet string, so Reversed connects them to OpenSslCrypt. Any
 * failing decrypt, and any encrypt that fails after a damaged import, must leave the data vector
 * empty.
 */
#include <gtest/gtest.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "library/crypto/rsa/CFactory.h"
#include "library/crypto/rsa/CRsaKeyInfoCodec.h"
#include "library/utility/CObjectRelease.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;
using namespace VRAXLibV3::EnDecrypt;
using Bytes = std::vector<std::uint8_t>;

namespace {

// These are passed by address as the key kind argument of ImportPrivateKey and ImportPublicKey. A
// null pointer or a kind that does not match the call is refused, as the last checks of
// InvalidKeysAreRefusedAndDropTheHeldKey show.
constexpr std::uint32_t PUBLIC = Rsa::RSA_KEY_KIND_PUBLIC;
constexpr std::uint32_t PRIVATE = Rsa::RSA_KEY_KIND_PRIVATE;

// These deleters let CPkey and CPkeyCtx free OpenSSL objects when they go out of scope, including
// when an ASSERT leaves the test early.
struct CPkeyFree {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct CPkeyCtxFree {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
using CPkey = std::unique_ptr<EVP_PKEY, CPkeyFree>;
using CPkeyCtx = std::unique_ptr<EVP_PKEY_CTX, CPkeyCtxFree>;

// The exports of one generated key. ExportedKeysAreTheStandardEncodings shows the public part is
// PKCS #1 and the private part PKCS #8.
struct CKeyPair {
    Bytes publicDer;
    Bytes privateDer;
};

// Key generation is slow, so each size is made once per test program.
const CKeyPair& KeyPair(std::uint32_t bits, int which = 0) {
    // The map is keyed by (bits, which), so KeyPair(1024, 1) is a second, independent 1024-bit key
    // used as a foreign key. Entries are never erased, and std::map insertion does not move
    // existing nodes, so returned references stay valid for the whole program.
    static std::map<std::pair<std::uint32_t, int>, CKeyPair> pairs;
    auto it = pairs.find({bits, which});
    if (it == pairs.end()) {
        tivorn::test::EnsureLibrary();
        utility::CObjectRelease<Rsa::IKeyGenerator*> generator(CFactory::NewRsaKeyGenerator());
        CKeyPair pair;
        // These use EXPECT rather than ASSERT because ASSERT_* only works in functions returning
        // void. A failed generation is reported, and the pair is still cached with whatever was
        // exported.
        EXPECT_TRUE(generator->GenerateKey(bits));
        EXPECT_TRUE(generator->ExportPublicKey(pair.publicDer));
        EXPECT_TRUE(generator->ExportPrivateKey(pair.privateDer));
        // emplace returns (iterator, inserted); .first points at the new entry that is returned
        // below.
        it = pairs.emplace(std::make_pair(bits, which), std::move(pair)).first;
    }
    return it->second;
}

utility::CObjectRelease<Rsa::IEnDecryptor*> NewEnDecryptor() {
    tivorn::test::EnsureLibrary();
    return utility::CObjectRelease<Rsa::IEnDecryptor*>(CFactory::NewRsaEnDecryptor());
}

// The parameter is taken by value, so the caller's vector is unchanged and a reversed copy comes
// back.
Bytes Reversed(Bytes v) {
    std::reverse(v.begin(), v.end());
    return v;
}

// Byte i is (seed + 31·i) mod 256; for example, seed 7 gives 7, 38, 69, … Because 31 is odd, the
// first 256 bytes are all distinct.
Bytes Pattern(std::size_t size, std::uint8_t seed) {
    Bytes v(size);
    for (std::size_t i = 0; i < size; ++i) {
        v[i] = static_cast<std::uint8_t>(seed + i * 31);
    }
    return v;
}

// OpenSSL's own readers and writers, as the reference for the encodings and the padding.
CPkey OpenSslPrivate(const Bytes& der) {
    // d2i_* advances the pointer it is given, so a copy is passed and der stays intact. On a parse
    // failure the result is null, so CPkey tests false.
    const unsigned char* p = der.data();
    return CPkey(d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(der.size())));
}

CPkey OpenSslPublic(const Bytes& der) {
    const unsigned char* p = der.data();
    // With EVP_PKEY_RSA, d2i_PublicKey reads a PKCS #1 RSAPublicKey, the format expected of
    // ExportPublicKey.
    return CPkey(d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(der.size())));
}

Bytes OpenSslPkcs8(EVP_PKEY* key) {
    Bytes out;
    OSSL_ENCODER_CTX* ctx =
        OSSL_ENCODER_CTX_new_for_pkey(key, EVP_PKEY_KEYPAIR, "DER", "PrivateKeyInfo", nullptr);
    unsigned char* data = nullptr;
    std::size_t size = 0;
    // With data null, OSSL_ENCODER_to_data allocates the buffer itself, and it is freed after
    // copying. On any failure the result stays empty, which never equals a real export.
    if (ctx != nullptr && OSSL_ENCODER_to_data(ctx, &data, &size) == 1) {
        out.assign(data, data + size);
        OPENSSL_free(data);
    }
    OSSL_ENCODER_CTX_free(ctx);
    return out;
}

Bytes OpenSslPkcs1Public(EVP_PKEY* key) {
    unsigned char* data = nullptr;
    // With *data null, i2d_PublicKey allocates the output. For RSA it writes the PKCS #1 form, and
    // a size ≤ 0 leaves the result empty.
    const int size = i2d_PublicKey(key, &data);
    Bytes out;
    if (size > 0) {
        out.assign(data, data + size);
        OPENSSL_free(data);
    }
    return out;
}

// Standard PKCS #1 v1.5: the octet string, most significant byte first.
bool OpenSslCrypt(EVP_PKEY* key, bool decrypt, const Bytes& in, Bytes& out) {
    // The context is created, initialised for the direction and set to PKCS #1 v1.5 padding. If
    // any step fails, the function returns false before touching out.
    CPkeyCtx ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key, nullptr));
    if (!ctx ||
        (decrypt ? EVP_PKEY_decrypt_init(ctx.get()) : EVP_PKEY_encrypt_init(ctx.get())) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
        return false;
    }
    // The output is first sized to the modulus length. The call rewrites size with the real
    // length, which is the plaintext length when decrypting, and resize trims to it.
    std::size_t size = static_cast<std::size_t>(EVP_PKEY_get_size(key));
    out.assign(size, 0);
    const int ok = decrypt ? EVP_PKEY_decrypt(ctx.get(), out.data(), &size, in.data(), in.size())
                           : EVP_PKEY_encrypt(ctx.get(), out.data(), &size, in.data(), in.size());
    out.resize(size);
    return ok == 1;
}

// Offset of the modulus INTEGER's tag inside a PKCS #8 RSA key with a 2-byte long-form
// outer length, as every key of 1024 bits and more has.
constexpr std::size_t ModulusTagOffset() {
    // 30 82 LL LL | 02 01 00 | AlgorithmIdentifier(15) | 04 82 LL LL | 30 82 LL LL | 02 01 00
    return 4 + 3 + 15 + 4 + 4 + 3;
}

} // namespace

TEST(Rsa, RoundTripThroughExportedKeys) {
    for (const std::uint32_t bits : {1024u, 2048u}) {
        const auto& keys = KeyPair(bits);
        // This is 128 bytes for 1024 bits and 256 for 2048. PKCS #1 v1.5 needs 11 bytes of
        // padding, so the largest message is 117 or 245 bytes.
        const std::size_t blockSize = bits / 8;
        // Empty, a 16-byte key with its MD5, a 56-byte key with its MD5, the largest message.
        for (const std::size_t size :
             {std::size_t{0}, std::size_t{32}, std::size_t{72}, blockSize - 11}) {
            auto encryptor = NewEnDecryptor();
            ASSERT_TRUE(encryptor->ImportPublicKey(&PUBLIC, keys.publicDer)) << bits;
            // Seeding with the size makes each message differ.
            const Bytes plain = Pattern(size, static_cast<std::uint8_t>(size));
            Bytes data = plain;
            ASSERT_TRUE(encryptor->EncryptData(data)) << bits << " " << size;
            // Every ciphertext is one full modulus-length block, whatever the message length.
            EXPECT_EQ(data.size(), blockSize);

            auto decryptor = NewEnDecryptor();
            ASSERT_TRUE(decryptor->ImportPrivateKey(&PRIVATE, keys.privateDer));
            EXPECT_TRUE(decryptor->DecryptData(data));
            EXPECT_EQ(data, plain) << bits << " " << size;
        }
        // One byte over the PKCS #1 v1.5 limit: refused, the input left as it was.
        auto encryptor = NewEnDecryptor();
        ASSERT_TRUE(encryptor->ImportPublicKey(&PUBLIC, keys.publicDer));
        // This is 118 bytes for a 1024-bit key. Unlike decrypt failures, this refusal must leave
        // the input untouched.
        const Bytes tooLong = Pattern(blockSize - 10, 1);
        Bytes data = tooLong;
        EXPECT_FALSE(encryptor->EncryptData(data));
        EXPECT_EQ(data, tooLong);
    }
}

TEST(Rsa, BlocksAreTheReverseOfTheStandardOctetString) {
    const auto& keys = KeyPair(1024);
    CPkey reference = OpenSslPrivate(keys.privateDer);
    ASSERT_TRUE(reference);
    const Bytes plain = Pattern(32, 7);

    // A standard encryptor's output decrypts once reversed, and not as it stands.
    CPkey publicKey = OpenSslPublic(keys.publicDer);
    ASSERT_TRUE(publicKey);
    Bytes standard;
    // OpenSSL encrypts with the public key only, giving the standard big-endian block.
    ASSERT_TRUE(OpenSslCrypt(publicKey.get(), false, plain, standard));
    auto decryptor = NewEnDecryptor();
    ASSERT_TRUE(decryptor->ImportPrivateKey(&PRIVATE, keys.privateDer));
    Bytes data = Reversed(standard);
    ASSERT_TRUE(decryptor->DecryptData(data));
    EXPECT_EQ(data, plain);
    data = standard;
    // The unreversed block must either be refused or yield something other than the message.
    EXPECT_FALSE(decryptor->DecryptData(data) && data == plain);

    // Our block, reversed, is what a standard decryptor takes.
    auto encryptor = NewEnDecryptor();
    ASSERT_TRUE(encryptor->ImportPublicKey(&PUBLIC, keys.publicDer));
    data = plain;
    ASSERT_TRUE(encryptor->EncryptData(data));
    Bytes decrypted;
    // The library's ciphertext, reversed, is decrypted by OpenSSL with the private key.
    ASSERT_TRUE(OpenSslCrypt(reference.get(), true, Reversed(data), decrypted));
    EXPECT_EQ(decrypted, plain);
}

TEST(Rsa, ExportedKeysAreTheStandardEncodings) {
    for (const std::uint32_t bits : {1024u, 2048u}) {
        const auto& keys = KeyPair(bits);
        CPkey reference = OpenSslPrivate(keys.privateDer);
        ASSERT_TRUE(reference) << bits;
        EXPECT_EQ(EVP_PKEY_get_bits(reference.get()), static_cast<int>(bits));
        // OpenSSL's re-encoding of the parsed key must equal the export byte for byte, so the
        // export is the canonical PKCS #8 DER.
        EXPECT_EQ(keys.privateDer, OpenSslPkcs8(reference.get())) << bits;
        EXPECT_EQ(keys.publicDer, OpenSslPkcs1Public(reference.get())) << bits;

        const Bytes algorithmId = {0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86,
                                   0xF7, 0x0D, 0x01, 0x01, 0x01, 0x05, 0x00};
        // The algorithm identifier starts at offset 7: the 4-byte outer SEQUENCE header plus the
        // 3-byte version, as laid out at ModulusTagOffset.
        ASSERT_GT(keys.privateDer.size(), 7 + algorithmId.size());
        EXPECT_TRUE(
            std::equal(algorithmId.begin(), algorithmId.end(), keys.privateDer.begin() + 7));
    }
}

TEST(Rsa, ModulusWithSignByteGivesFullLengthComponents) {
    const auto& keys = KeyPair(2048);
    // A 2048-bit modulus has its top bit set, so DER puts a 0x00 sign byte in front.
    const std::size_t at = ModulusTagOffset();
    // The long-form length 0x0101 is 257: the 256 modulus bytes plus the sign byte.
    const Bytes header = {0x02, 0x82, 0x01, 0x01, 0x00};
    ASSERT_TRUE(std::equal(header.begin(), header.end(), keys.privateDer.begin() + at));

    Rsa::CRsaKeyInfoCodec codec;
    ASSERT_TRUE(codec.DecodePrivateKey(keys.privateDer));
    // The decoded modulus is 256 bytes, not 257, so the codec drops the sign byte, and its top bit
    // is set.
    EXPECT_EQ(codec.m_modulus.size(), 256u);
    EXPECT_EQ(codec.m_modulus[0] & 0x80, 0x80);
    EXPECT_EQ(codec.m_publicExponent, (Bytes{0x01, 0x00, 0x01}));
    // Only upper bounds are checked, because a component whose leading bytes are zero can be
    // shorter than its nominal size.
    EXPECT_LE(codec.m_privateExponent.size(), 256u);
    for (const auto* half : {&codec.m_prime1, &codec.m_prime2, &codec.m_exponent1,
                             &codec.m_exponent2, &codec.m_coefficient}) {
        EXPECT_LE(half->size(), 128u);
    }
    // The same codec is reused: decoding the public key overwrites the modulus and exponent.
    ASSERT_TRUE(codec.DecodePublicKey(keys.publicDer));
    EXPECT_EQ(codec.m_modulus.size(), 256u);
    EXPECT_EQ(codec.m_publicExponent, (Bytes{0x01, 0x00, 0x01}));

    // Encoding the decoded components gives the same bytes back.
    Rsa::CRsaKeyInfoCodec privateCodec;
    ASSERT_TRUE(privateCodec.DecodePrivateKey(keys.privateDer));
    Bytes der;
    // Encoding the decoded components must reproduce the original DER exactly.
    ASSERT_TRUE(privateCodec.EncodePrivateKey(der));
    EXPECT_EQ(der, keys.privateDer);
}

TEST(Rsa, AlgorithmIdentifierIsSkippedUnread) {
    const auto& keys = KeyPair(1024);
    Bytes der = keys.privateDer;
    // 7 + 14 and 7 + 13 are the last two bytes of the 15-byte identifier. The import still
    // succeeds, so the decoder does not check them.
    der[7 + 14] = 0x07;  // last OID byte: no longer rsaEncryption
    der[7 + 13] ^= 0x05; // NULL tag
    auto decryptor = NewEnDecryptor();
    EXPECT_TRUE(decryptor->ImportPrivateKey(&PRIVATE, der));
    // The outer lengths are not used either.
    der = keys.privateDer;
    // der[3] is the low byte of the outer 2-byte length; flipping 0x10 changes the length by 16.
    der[3] ^= 0x10;
    EXPECT_TRUE(decryptor->ImportPrivateKey(&PRIVATE, der));
}

TEST(Rsa, InvalidKeysAreRefusedAndDropTheHeldKey) {
    const auto& keys = KeyPair(1024);
    const auto& other = KeyPair(1024, 1);
    // Offset 33. For a 1024-bit key the header there is INTEGER, one long-form length byte and 129
    // (128 bytes plus the sign byte).
    const std::size_t modulus = ModulusTagOffset();

    std::vector<std::pair<const char*, Bytes>> cases = {
        {"empty", {}},
        {"one byte", {0x30}},
        {"indefinite length", {0x30, 0x80, 0x02, 0x01, 0x00}},
        {"length past the end", {0x30, 0x84, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"public key", keys.publicDer},
        {"all zeros", Bytes(keys.privateDer.size(), 0)},
        {"all 0xFF", Bytes(keys.privateDer.size(), 0xFF)},
    };
    Bytes der = keys.privateDer;
    // modulus + 2 holds the 129-byte length, and 0x80 makes it 128.
    der[modulus + 2] = 0x80; // modulus length one short: every later component shifts
    cases.emplace_back("modulus length", der);
    der = keys.privateDer;
    // A short-form length of zero.
    der[modulus + 1] = 0x00; // empty modulus
    cases.emplace_back("empty modulus", der);
    // The modulus of another key with our private values: n != p * q.
    der = keys.privateDer;
    // 3 header bytes plus 129 content bytes. Both keys are 1024 bits, so lengths match and every
    // later field stays in place.
    std::copy_n(other.privateDer.begin() + static_cast<std::ptrdiff_t>(modulus), 3 + 129,
                der.begin() + static_cast<std::ptrdiff_t>(modulus));
    cases.emplace_back("foreign modulus", der);
    // The sizes are 1, 8, 15, … up to just below the full length.
    for (std::size_t size = 1; size < keys.privateDer.size(); size += 7) {
        cases.emplace_back("truncated", Bytes(keys.privateDer.begin(),
                                              keys.privateDer.begin() + static_cast<long>(size)));
    }

    for (const auto& [name, bytes] : cases) {
        auto rsa = NewEnDecryptor();
        // A good key is imported first, so a refused import must also drop it. Decrypting
        // afterwards then fails and empties the 128-byte block.
        ASSERT_TRUE(rsa->ImportPrivateKey(&PRIVATE, keys.privateDer));
        EXPECT_FALSE(rsa->ImportPrivateKey(&PRIVATE, bytes)) << name << " " << bytes.size();
        Bytes data(128, 1);
        EXPECT_FALSE(rsa->DecryptData(data)) << name;
        EXPECT_TRUE(data.empty());
    }

    auto rsa = NewEnDecryptor();
    // An empty input, a SEQUENCE holding only a version, and a private key: none of them is a
    // public key.
    const Bytes noKey[] = {{}, {0x30, 0x03, 0x02, 0x01, 0x00}, keys.privateDer};
    for (const auto& bytes : noKey) {
        EXPECT_FALSE(rsa->ImportPublicKey(&PUBLIC, bytes)) << bytes.size();
    }
    Bytes truncatedPublic(keys.publicDer.begin(), keys.publicDer.end() - 1);
    EXPECT_FALSE(rsa->ImportPublicKey(&PUBLIC, truncatedPublic));

    // The key kind must match the operation.
    EXPECT_FALSE(rsa->ImportPrivateKey(nullptr, keys.privateDer));
    EXPECT_FALSE(rsa->ImportPrivateKey(&PUBLIC, keys.privateDer));
    EXPECT_FALSE(rsa->ImportPublicKey(&PRIVATE, keys.publicDer));
    EXPECT_FALSE(rsa->ImportPublicKey(nullptr, keys.publicDer));
}

// Damaged keys never crash; a cut key is always refused, a failed operation leaves nothing
// behind, and the object still works with a good key afterwards.
TEST(Rsa, DamagedKeysNeverCrash) {
    const auto& keys = KeyPair(1024);
    // The fixed seed makes the same damage repeat on every run.
    std::mt19937 random(20240601);
    auto rsa = NewEnDecryptor();
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        Bytes der = keys.privateDer;
        // Between one and four random bytes are overwritten.
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            der[random() % der.size()] = static_cast<std::uint8_t>(random());
        }
        // Rounds 0, 3, 6, … are cut below full length, which is 500 of the 1500 rounds; the bound
        // at the end counts on that.
        const bool cut = round % 3 == 0;
        if (cut) {
            der.resize(random() % der.size());
        }
        // Even rounds import as private, odd rounds as public. Odd rounds therefore feed a damaged
        // private DER to ImportPublicKey.
        const std::uint32_t kind = (round % 2 == 0) ? PRIVATE : PUBLIC;
        const bool imported = (kind == PRIVATE) ? rsa->ImportPrivateKey(&kind, der)
                                                : rsa->ImportPublicKey(&kind, der);
        refused += imported ? 0 : 1;
        if (cut) {
            EXPECT_FALSE(imported) << "round " << round << ": a cut key was taken";
        }
        if (imported) {
            Bytes data = Pattern(128, static_cast<std::uint8_t>(round));
            if (!rsa->DecryptData(data)) {
                EXPECT_TRUE(data.empty()) << "round " << round;
            }
            data = Pattern(16, 1);
            if (!rsa->EncryptData(data)) {
                EXPECT_TRUE(data.empty()) << "round " << round;
            }
        }
    }
    EXPECT_GE(refused, 500); // at least every cut key
    // After 1500 damaged imports, the same object must still take a good key, and a separate
    // decryptor must read its output.
    ASSERT_TRUE(rsa->ImportPublicKey(&PUBLIC, keys.publicDer));
    Bytes data = Pattern(32, 7);
    ASSERT_TRUE(rsa->EncryptData(data));
    auto right = NewEnDecryptor();
    ASSERT_TRUE(right->ImportPrivateKey(&PRIVATE, keys.privateDer));
    ASSERT_TRUE(right->DecryptData(data));
    EXPECT_EQ(data, Pattern(32, 7));
}

TEST(Rsa, WrongKeyOrWrongBlockFailsWithAnEmptiedVector) {
    const auto& keys = KeyPair(1024);
    const auto& other = KeyPair(1024, 1);
    auto encryptor = NewEnDecryptor();
    ASSERT_TRUE(encryptor->ImportPublicKey(&PUBLIC, keys.publicDer));
    auto wrong = NewEnDecryptor();
    ASSERT_TRUE(wrong->ImportPrivateKey(&PRIVATE, other.privateDer));

    // A wrong key almost never yields valid padding (about 1 in 65536); over three blocks at
    // least two must fail, and none may give the message back.
    int failures = 0;
    for (std::uint8_t seed = 0; seed < 3; ++seed) {
        const Bytes plain = Pattern(32, seed);
        Bytes data = plain;
        ASSERT_TRUE(encryptor->EncryptData(data));
        // Valid padding under the wrong key is allowed, but the message must not come back.
        if (wrong->DecryptData(data)) {
            EXPECT_NE(data, plain);
        } else {
            EXPECT_TRUE(data.empty());
            ++failures;
        }
    }
    EXPECT_GE(failures, 2);

    // Only whole blocks of the modulus length are taken.
    auto right = NewEnDecryptor();
    ASSERT_TRUE(right->ImportPrivateKey(&PRIVATE, keys.privateDer));
    Bytes block = Pattern(32, 9);
    ASSERT_TRUE(encryptor->EncryptData(block));
    for (const std::size_t size :
         {std::size_t{0}, std::size_t{127}, std::size_t{129}, std::size_t{256}}) {
        Bytes data = block;
        data.resize(size, 0);
        EXPECT_FALSE(right->DecryptData(data)) << size;
        EXPECT_TRUE(data.empty());
    }

    // No key, or only a public key: nothing to decrypt with.
    auto none = NewEnDecryptor();
    Bytes data = block;
    EXPECT_FALSE(none->DecryptData(data));
    EXPECT_TRUE(data.empty());
    data = Pattern(16, 1);
    EXPECT_FALSE(none->EncryptData(data));
    data = block;
    // encryptor holds only a public key, so decryption is refused and empties the block.
    EXPECT_FALSE(encryptor->DecryptData(data));
    EXPECT_TRUE(data.empty());
}

TEST(Rsa, GeneratorWithoutKeyExportsNothing) {
    tivorn::test::EnsureLibrary();
    utility::CObjectRelease<Rsa::IKeyGenerator*> generator(CFactory::NewRsaKeyGenerator());
    Bytes der;
    EXPECT_FALSE(generator->ExportPublicKey(der));
    EXPECT_FALSE(generator->ExportPrivateKey(der));
    // This 100-bit request fails, and no key exists to export afterwards.
    EXPECT_FALSE(generator->GenerateKey(100)); // below what OpenSSL makes
    EXPECT_FALSE(generator->ExportPrivateKey(der));
}
