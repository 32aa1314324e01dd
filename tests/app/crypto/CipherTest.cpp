/*
 * Checks the AES cipher from CCipherCryptoAPIAESImpl against the OpenSSL reference and a known
 * answer, then checks its error paths. It also tests CCrypto, which encrypts or decrypts a whole
 * byte string with Transform after SetKey. A cipher is configured by Initialize from a
 * CipherParameter, which Parameter fills from byte vectors, and is then run by Update or Final.
 * Apply makes one such call in place and returns the output. Failures show up as thrown int
 * values, which the tests catch or expect.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/crypto/CCipherCryptoAPIAESImpl.h"
#include "app/crypto/CCrypto.h"
#include "tests/app/crypto/AppCryptoTestSupport.h"

using appcrypto::test::Bytes;
using appcrypto::test::Pattern;
using appcrypto::test::ReferenceCBC;

namespace {

using CipherHolder = utility::CObjectRelease<Crypto::ICipher*>;

// The EXPECT records a failed creation, but the holder is returned anyway.
CipherHolder NewCipher() {
    CipherHolder cipher(Crypto::CCipherCryptoAPIAESImpl::Create());
    EXPECT_TRUE(cipher);
    return cipher;
}

Crypto::CipherParameter Parameter(std::uint32_t operation, std::uint32_t padding,
                                  std::uint32_t mode, const Bytes& key, const Bytes& iv) {
    Crypto::CipherParameter p;
    p.operation = operation;
    p.padding = padding;
    p.chainMode = mode;
    // p keeps pointers into key and iv, so both vectors must outlive every use of p.
    p.key = key.data();
    p.keyLength = static_cast<std::uint32_t>(key.size());
    p.blockLength = 16;
    // An empty iv is passed as null with length 0.
    p.iv = iv.empty() ? nullptr : iv.data();
    p.ivLength = static_cast<std::uint32_t>(iv.size());
    return p;
}

// Runs the cipher once over in (with room for one more block) and returns what it produced.
Bytes Apply(Crypto::ICipher& cipher, const Bytes& in, bool final) {
    // length goes in as the buffer's capacity and comes back as the number of bytes produced. For
    // example, 32 bytes padded on encryption use a 48-byte buffer and return 48.
    Bytes buffer(in);
    buffer.resize(in.size() + 16);
    auto length = static_cast<std::uint32_t>(buffer.size());
    if (final) {
        cipher.Final(buffer.data(), static_cast<std::uint32_t>(in.size()), buffer.data(), &length);
    } else {
        cipher.Update(buffer.data(), static_cast<std::uint32_t>(in.size()), buffer.data(), &length);
    }
    buffer.resize(length);
    return buffer;
}

secure::STL::bytes Secure(const Bytes& b) {
    return secure::STL::bytes(b.begin(), b.end());
}

} // namespace

// The one-shot transform against OpenSSL's own CBC/PKCS#7, over the padding edges.
TEST(AppCipher, OneShotMatchesReferenceAcrossPaddingEdges) {
    const Bytes key = Pattern(32, 3);
    const Bytes iv = Pattern(16, 9);
    VRAX::IO::CCrypto crypto;
    ASSERT_TRUE(crypto.SetKey(key.data(), key.size(), iv.data(), iv.size()));
    // Sizes sit on both sides of each block boundary, plus empty input and a long one.
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 1000u}) {
        const Bytes plain = Pattern(n, static_cast<std::uint8_t>(n));
        secure::STL::bytes buffer = Secure(plain);
        crypto.Transform(buffer, VRAX::IO::CCrypto::OPERATION_ENCRYPT);
        // Padding always adds 1 to 16 bytes: n = 0 and n = 15 give 16, n = 16 gives 32 (a whole
        // padding block), and n = 1000 gives 1008.
        EXPECT_EQ(buffer.size(), n + 16 - n % 16) << n;
        Bytes expected;
        ASSERT_TRUE(ReferenceCBC(true, key, iv, plain, expected));
        EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), expected) << n;
        // Decrypting in place must strip the padding and give back the exact plaintext.
        crypto.Transform(buffer, VRAX::IO::CCrypto::OPERATION_DECRYPT);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.end()), plain) << n;
    }
}

TEST(AppCipher, KeyLengthsAndModesMatchReference) {
    const Bytes iv = Pattern(16, 0x40);
    const Bytes plain = Pattern(48, 0x11);
    for (std::size_t keyLength : {16u, 24u, 32u}) {
        const Bytes key = Pattern(keyLength, static_cast<std::uint8_t>(keyLength));
        auto cipher = NewCipher();
        cipher->Initialize(Parameter(Crypto::CIPHER_OPERATION_ENCRYPT, Crypto::CIPHER_PADDING_PKCS5,
                                     Crypto::CIPHER_MODE_CBC, key, iv));
        // The block length is 16 for every key size.
        EXPECT_EQ(cipher->GetBlockLength(), 16);
        Bytes expected;
        ASSERT_TRUE(ReferenceCBC(true, key, iv, plain, expected));
        EXPECT_EQ(Apply(*cipher.Get(), plain, true), expected) << keyLength;

        // ECB without padding: each block on its own, so equal blocks give equal output.
        cipher->Initialize(Parameter(Crypto::CIPHER_OPERATION_ENCRYPT, Crypto::CIPHER_PADDING_NONE,
                                     Crypto::CIPHER_MODE_ECB, key, {}));
        Bytes twice(32, 0x5A);
        const Bytes out = Apply(*cipher.Get(), twice, true);
        // Without padding, 32 bytes in give exactly 32 bytes out.
        ASSERT_EQ(out.size(), 32u);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), Bytes(out.begin() + 16, out.end()));
    }
}

// FIPS-197 appendix C.3: AES-256 of 00112233...ff under key 000102...1f.
TEST(AppCipher, Aes256KnownAnswer) {
    Bytes key(32);
    Bytes plain(16);
    for (int i = 0; i < 32; ++i) {
        key[i] = static_cast<std::uint8_t>(i);
    }
    for (int i = 0; i < 16; ++i) {
        plain[i] = static_cast<std::uint8_t>(i * 0x11);
    }
    const Bytes expected = {0x8e, 0xa2, 0xb7, 0xca, 0x51, 0x67, 0x45, 0xbf,
                            0xea, 0xfc, 0x49, 0x90, 0x4b, 0x49, 0x60, 0x89};
    auto cipher = NewCipher();
    // ECB without padding applies the bare block function once to the single block, so the known
    // answer applies directly.
    cipher->Initialize(Parameter(Crypto::CIPHER_OPERATION_ENCRYPT, Crypto::CIPHER_PADDING_NONE,
                                 Crypto::CIPHER_MODE_ECB, key, {}));
    EXPECT_EQ(Apply(*cipher.Get(), plain, true), expected);
}

// Without padding the chain is never ended: pieces give the same result as one call, and the
// service's final flag is ignored. With padding a final step restarts from the IV.
TEST(AppCipher, ChainContinuesAcrossSteps) {
    const Bytes key = Pattern(32, 5);
    const Bytes iv = Pattern(16, 6);
    const Bytes plain = Pattern(64, 7);
    auto cipher = NewCipher();
    cipher->Initialize(Parameter(Crypto::CIPHER_OPERATION_ENCRYPT, Crypto::CIPHER_PADDING_NONE,
                                 Crypto::CIPHER_MODE_CBC, key, iv));
    // The whole 64 bytes in one Update form the expected chain.
    const Bytes whole = Apply(*cipher.Get(), plain, false);
    cipher->Initialize(Parameter(Crypto::CIPHER_OPERATION_ENCRYPT, Crypto::CIPHER_PADDING_NONE,
                                 Crypto::CIPHER_MODE_CBC, key, iv));
    // The first block goes through Final and the rest through Update; equality shows that Final
    // without padding left the chain where it was.
    Bytes pieces = Apply(*cipher.Get(), Bytes(plain.begin(), plain.begin() + 16), true);
    const Bytes rest = Apply(*cipher.Get(), Bytes(plain.begin() + 16, plain.end()), false);
    pieces.insert(pieces.end(), rest.begin(), rest.end());
    EXPECT_EQ(pieces, whole);

    cipher->Initialize(Parameter(Crypto::CIPHER_OPERATION_ENCRYPT, Crypto::CIPHER_PADDING_PKCS5,
                                 Crypto::CIPHER_MODE_CBC, key, iv));
    const Bytes first = Apply(*cipher.Get(), plain, true);
    // With padding, two identical Final calls give identical output, so each one starts again from
    // the IV.
    EXPECT_EQ(Apply(*cipher.Get(), plain, true), first);
}

TEST(AppCipher, InvalidParametersThrowAndReset) {
    const Bytes key32 = Pattern(32);
    const Bytes key20 = Pattern(20);
    const Bytes iv16 = Pattern(16);
    const Bytes iv8 = Pattern(8);
    struct Case {
        const char* name;
        Crypto::CipherParameter parameter;
    };
    const auto good = Parameter(1, 1, 2, key32, iv16);
    // Each case copies the valid parameter and changes one field, so only that field can cause the
    // rejection.
    auto with = [&](auto change) {
        Crypto::CipherParameter p = good;
        change(p);
        return p;
    };
    // The values sit next to accepted ones, such as a 20-byte key between 16 and 24, and 8- or
    // 32-byte blocks on either side of 16.
    const Case cases[] = {
        {"operation 0", with([](auto& p) { p.operation = 0; })},
        {"operation 3", with([](auto& p) { p.operation = 3; })},
        {"padding 2", with([](auto& p) { p.padding = 2; })},
        {"mode 0", with([](auto& p) { p.chainMode = 0; })},
        {"mode 3", with([](auto& p) { p.chainMode = 3; })},
        {"key 20 bytes", with([&](auto& p) {
             p.key = key20.data();
             p.keyLength = 20;
         })},
        {"key 0 bytes", with([](auto& p) { p.keyLength = 0; })},
        {"key null", with([](auto& p) { p.key = nullptr; })},
        {"block 8", with([](auto& p) { p.blockLength = 8; })},
        {"block 32", with([](auto& p) { p.blockLength = 32; })},
        {"iv 8 bytes", with([&](auto& p) {
             p.iv = iv8.data();
             p.ivLength = 8;
         })},
    };
    for (const auto& c : cases) {
        auto cipher = NewCipher();
        try {
            cipher->Initialize(c.parameter);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (int error) {
            // A thrown value that is not an int escapes this catch and fails the test with its own
            // error.
            EXPECT_EQ(error, Crypto::CRYPTO_E_FAIL) << c.name;
        }
        // A block length of -1 and a Final that throws show that the rejected setup left the
        // cipher unusable rather than half configured.
        EXPECT_EQ(cipher->GetBlockLength(), -1) << c.name << ": not reset";
        std::uint8_t block[16] = {};
        std::uint32_t length = sizeof(block);
        EXPECT_THROW(cipher->Final(block, 16, block, &length), int) << c.name;
    }
    // The same object initialises fine afterwards; an absent IV means all zeros.
    auto cipher = NewCipher();
    EXPECT_NO_THROW(cipher->Initialize(good));
    // ivLength 0 with the pointer still set counts as no IV, which the reference below matches
    // with 16 zero bytes.
    EXPECT_NO_THROW(cipher->Initialize(with([](auto& p) { p.ivLength = 0; })));
    const Bytes plain = Pattern(16);
    Bytes expected;
    ASSERT_TRUE(ReferenceCBC(true, key32, Bytes(16, 0), plain, expected));
    EXPECT_EQ(Apply(*cipher.Get(), plain, true), expected);
}

TEST(AppCipher, TransformMisuseThrows) {
    const Bytes key = Pattern(32);
    const Bytes iv = Pattern(16);
    std::uint8_t buffer[48] = {};
    std::uint32_t length = 0;

    auto fresh = NewCipher(); // nothing initialised
    length = sizeof(buffer);
    EXPECT_THROW(fresh->Final(buffer, 16, buffer, &length), int);

    auto cipher = NewCipher();
    cipher->Initialize(Parameter(1, 1, 2, key, iv));
    // Encrypting 16 bytes with padding yields 32, which does not fit in 16.
    length = 16; // no room for the padding block
    EXPECT_THROW(cipher->Final(buffer, 16, buffer, &length), int);
    length = 8; // input longer than the output
    EXPECT_THROW(cipher->Final(buffer, 16, buffer, &length), int);
    EXPECT_THROW(cipher->Final(buffer, 16, buffer, nullptr), int);

    cipher->Initialize(Parameter(1, 0, 2, key, iv));
    length = sizeof(buffer);
    // Without padding the input must be whole 16-byte blocks, and 15 bytes is not.
    EXPECT_THROW(cipher->Update(buffer, 15, buffer, &length), int); // not whole blocks

    cipher->Initialize(Parameter(2, 1, 2, key, iv));
    length = sizeof(buffer);
    // Decryption with padding needs at least one whole block, so 0 bytes and 20 bytes both fail.
    EXPECT_THROW(cipher->Final(buffer, 0, buffer, &length), int); // nothing to unpad
    length = sizeof(buffer);
    EXPECT_THROW(cipher->Final(buffer, 20, buffer, &length), int);
}

// Decrypting with padding checks the whole last block; anything PKCS#7 would not produce fails.
TEST(AppCipher, BadPaddingIsRejected) {
    const Bytes key = Pattern(32, 0x21);
    const Bytes iv = Pattern(16, 0x22);
    auto lastBlock = [](std::initializer_list<std::pair<int, std::uint8_t>> bytes) {
        // Every block starts as 32 bytes of 0x41 and only the listed indexes change, so the
        // padding under test ends at index 31.
        Bytes block(32, 0x41);
        for (auto [index, value] : bytes) {
            block[index] = value;
        }
        return block;
    };
    struct Case {
        const char* name;
        Bytes plain; // raw plaintext, encrypted without padding
        bool accepted;
        std::size_t length;
    };
    // In "pad 3 with one wrong byte" the data ends in 4, 3, 3, so index 29 is not 3. "pad 16 with
    // first byte wrong" has 16 only at index 31, with 0x41 in the fifteen bytes before it. "pad
    // 16" strips the whole second block, leaving 16 bytes.
    const Case cases[] = {
        {"pad 1", lastBlock({{31, 1}}), true, 31},
        {"pad 16", Bytes(32, 16), true, 16},
        {"pad 0", lastBlock({{31, 0}}), false, 0},
        {"pad 17", lastBlock({{31, 17}}), false, 0},
        {"pad 255", lastBlock({{31, 255}}), false, 0},
        {"pad 3 with one wrong byte", lastBlock({{31, 3}, {30, 3}, {29, 4}}), false, 0},
        {"pad 16 with first byte wrong", lastBlock({{31, 16}}), false, 0},
    };
    for (const auto& c : cases) {
        auto cipher = NewCipher();
        // Encryption without padding keeps the chosen last bytes as they are, and decryption with
        // padding then has to judge them.
        cipher->Initialize(Parameter(1, 0, 2, key, iv));
        const Bytes encrypted = Apply(*cipher.Get(), c.plain, true);
        cipher->Initialize(Parameter(2, 1, 2, key, iv));
        if (c.accepted) {
            const Bytes plain = Apply(*cipher.Get(), encrypted, true);
            EXPECT_EQ(plain, Bytes(c.plain.begin(), c.plain.begin() + c.length)) << c.name;
        } else {
            EXPECT_THROW(Apply(*cipher.Get(), encrypted, true), int) << c.name;
        }
    }
}

TEST(AppCipher, CryptoKeyLengthsAndWrongKey) {
    VRAX::IO::CCrypto crypto;
    const Bytes k16 = Pattern(16);
    const Bytes k32 = Pattern(32);
    const Bytes iv = Pattern(16);
    // Only the 32-byte key with a 16-byte IV is accepted here; after three refusals HasKey stays
    // false and Transform throws.
    EXPECT_FALSE(crypto.SetKey(k16.data(), 16, iv.data(), 16));
    EXPECT_FALSE(crypto.SetKey(k32.data(), 32, iv.data(), 15));
    EXPECT_FALSE(crypto.SetKey(nullptr, 32, iv.data(), 16));
    EXPECT_FALSE(crypto.HasKey());
    secure::STL::bytes buffer = Secure(Pattern(20));
    EXPECT_THROW(crypto.Transform(buffer, VRAX::IO::CCrypto::OPERATION_ENCRYPT), int);

    ASSERT_TRUE(crypto.SetKey(k32.data(), 32, iv.data(), 16));
    crypto.Transform(buffer, VRAX::IO::CCrypto::OPERATION_ENCRYPT);
    VRAX::IO::CCrypto other;
    const Bytes wrong = Pattern(32, 0x99);
    ASSERT_TRUE(other.SetKey(wrong.data(), 32, iv.data(), 16));
    // Decrypting with a different key must throw rather than return altered data.
    EXPECT_THROW(other.Transform(buffer, VRAX::IO::CCrypto::OPERATION_DECRYPT), int);
}
