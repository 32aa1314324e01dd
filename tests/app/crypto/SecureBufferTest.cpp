/*
 * Tests the wiping allocator and the encrypted in-memory buffers. CCheckedMemory is the raw memory
 * source for secure::STL::allocator and basic_string, so it sees each block after the allocator's
 * wipe and counts any nonzero byte. The encrypt buffers keep AES-256-CBC ciphertext of a value
 * under a key and IV set beforehand, checked against ReferenceCBC. VRAX::CStringEncryptBuffer
 * gives each object, copies included, its own ciphertext.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/crypto/CEncryptBuffer.h"
#include "app/crypto/CStringEncryptBuffer.h"
#include "tests/app/crypto/AppCryptoTestSupport.h"

using appcrypto::test::Bytes;
using appcrypto::test::Pattern;
using appcrypto::test::ReferenceCBC;

namespace {

// Looks at every block as the allocator hands it back, after the allocator's wipe.
struct CCheckedMemory {
    // Static counters shared by every container using this source; ResetCounts clears them at the
    // start of a test.
    static inline int released = 0;
    static inline int releasedDirty = 0;
    static void* Allocate(std::size_t bytes) { return ::operator new(bytes); }
    static void Release(void* block, std::size_t bytes) noexcept {
        const auto* p = static_cast<const std::uint8_t*>(block);
        ++released;
        // Any nonzero byte left in a released block counts it as dirty.
        if (std::any_of(p, p + bytes, [](std::uint8_t b) { return b != 0; })) {
            ++releasedDirty;
        }
        ::operator delete(block);
    }
    static void ResetCounts() { released = releasedDirty = 0; }
};

// Byte search for needle anywhere in haystack.
bool Contains(const std::uint8_t* haystack, std::size_t size, const void* needle,
              std::size_t length) {
    const auto* n = static_cast<const std::uint8_t*>(needle);
    return std::search(haystack, haystack + size, n, n + length) != haystack + size;
}

template <class TBuffer> TBuffer Keyed(const Bytes& key, const Bytes& iv) {
    TBuffer buffer;
    buffer.SetKey(key.data(), key.size());
    buffer.SetIV(iv.data(), iv.size());
    return buffer;
}

// Each code unit as low byte, then high byte.
Bytes Utf16(const std::u16string& text) {
    Bytes bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

} // namespace

TEST(AppSecureAllocator, EveryReleasedBlockIsWiped) {
    CCheckedMemory::ResetCounts();
    {
        std::vector<std::uint8_t, secure::STL::allocator<std::uint8_t, CCheckedMemory>> v;
        for (int i = 0; i < 1000; ++i) {
            // OR with 1 makes every byte nonzero, so any block released without a wipe is counted.
            v.push_back(static_cast<std::uint8_t>(i | 1)); // growth releases old blocks
        }
        secure::STL::basic_string<wchar_t, CCheckedMemory> s(L"correct horse battery staple");
        s += L" and a good deal more text, so that it has to grow";
    }
    // Vector growth and string growth must release several blocks, none of them dirty.
    EXPECT_GT(CCheckedMemory::released, 3);
    EXPECT_EQ(CCheckedMemory::releasedDirty, 0);
}

// Short strings live inside the object, out of the allocator's reach; the destructor wipes
// them too. The object is built in storage the test owns so it can look afterwards.
TEST(AppSecureAllocator, ShortStringStorageIsWiped) {
    for (const wchar_t* secret : {L"pw", L"0427", L"a longer password than fits inline"}) {
        // Aligned raw storage that outlives the string, so its bytes can be inspected after the
        // destructor has run.
        alignas(secure::STL::wstring) std::uint8_t storage[sizeof(secure::STL::wstring)];
        auto* s = new (storage) secure::STL::wstring(L"ab");
        *s = secret;
        const std::size_t n = std::wcslen(secret);
        std::destroy_at(s);
        // Looks for the first one or two characters, counting 4 bytes per wchar_t, in the object's
        // own storage.
        EXPECT_FALSE(Contains(storage, sizeof(storage), secret, std::min<std::size_t>(n, 2) * 4))
            << "inline buffer kept part of the value";
    }
}

// The stored form is AES-256-CBC/PKCS#5 of the UTF-16LE code units under the owner's key, and
// the plain value is nowhere in it.
TEST(AppEncryptBuffer, StoredFormAndRoundTrip) {
    const Bytes key = Pattern(32, 0x31);
    const Bytes iv = Pattern(16, 0x32);
    struct Case {
        std::wstring value;
        std::u16string units;
    };
    // The empty value stores nothing. The emoji is a surrogate pair, four units in all. "12345678"
    // is 16 bytes, so its ciphertext is 32.
    const Case cases[] = {
        {L"", u""},
        {L"secret", u"secret"},
        {L"パスワード", u"パスワード"},
        {L"x\U0001F511y", u"x\U0001F511y"},
        {L"12345678", u"12345678"}, // 16 bytes: a whole block of padding follows
    };
    for (const auto& c : cases) {
        auto buffer = Keyed<secure::CWStringEncryptBuffer>(key, iv);
        buffer.Set(secure::STL::wstring(c.value.begin(), c.value.end()));
        const auto& stored = buffer.GetEncryptedData();
        if (c.value.empty()) {
            EXPECT_TRUE(stored.empty());
        } else {
            Bytes expected;
            ASSERT_TRUE(ReferenceCBC(true, key, iv, Utf16(c.units), expected));
            EXPECT_EQ(Bytes(stored.begin(), stored.end()), expected);
            const Bytes plain = Utf16(c.units);
            EXPECT_FALSE(Contains(stored.data(), stored.size(), plain.data(), plain.size()));
        }
        // Get must replace "stale" entirely.
        secure::STL::wstring back(L"stale");
        buffer.Get(back);
        EXPECT_EQ(std::wstring(back.begin(), back.end()), c.value);
    }

    auto bytes = Keyed<secure::CByteEncryptBuffer>(key, iv);
    // The byte-vector buffer round-trips a short value unchanged.
    const secure::STL::bytes value = {0x30, 0x82, 0x01, 0x0a, 0x02};
    bytes.Set(value);
    secure::STL::bytes back;
    bytes.Get(back);
    EXPECT_EQ(back, value);
}

TEST(AppEncryptBuffer, CopyAndAssignment) {
    const Bytes keyA = Pattern(32, 1);
    const Bytes keyB = Pattern(32, 2);
    const Bytes iv = Pattern(16, 3);
    auto a = Keyed<secure::CWStringEncryptBuffer>(keyA, iv);
    a.Set(secure::STL::wstring(L"hunter2"));

    // A copy has the same ciphertext (same key); assignment re-encrypts under the target's key.
    secure::CWStringEncryptBuffer copy(a);
    EXPECT_EQ(copy.GetEncryptedData(), a.GetEncryptedData());
    auto b = Keyed<secure::CWStringEncryptBuffer>(keyB, iv);
    // Assignment decrypts a and re-encrypts under keyB, so the ciphertexts differ while the values
    // match.
    b = a;
    EXPECT_NE(b.GetEncryptedData(), a.GetEncryptedData());
    secure::STL::wstring value;
    b.Get(value);
    EXPECT_EQ(value, secure::STL::wstring(L"hunter2"));
    copy.Get(value);
    EXPECT_EQ(value, secure::STL::wstring(L"hunter2"));

    // Ciphertext from somewhere else under another key does not decrypt.
    auto c = Keyed<secure::CWStringEncryptBuffer>(keyB, iv);
    // Ciphertext made under keyA cannot be read under keyB, and 15 bytes is no whole block. Both
    // throw an int.
    c.SetEncryptedData(a.GetEncryptedData());
    EXPECT_THROW(c.Get(value), int);
    c.SetEncryptedData(Bytes(15, 0x00));
    EXPECT_THROW(c.Get(value), int);
}

TEST(AppEncryptBuffer, StringEncryptBufferHasItsOwnKey) {
    VRAX::CStringEncryptBuffer first;
    VRAX::CStringEncryptBuffer second;
    const secure::STL::wstring pin(L"0427");
    first.Set(pin);
    second.Set(pin);
    // The same PIN gives different ciphertext in two objects.
    EXPECT_NE(first.GetEncryptedData(), second.GetEncryptedData());

    VRAX::CStringEncryptBuffer copy(first);
    // A copy re-encrypts under its own key, yet still returns the same value.
    EXPECT_NE(copy.GetEncryptedData(), first.GetEncryptedData());
    secure::STL::wstring value;
    copy.Get(value);
    EXPECT_EQ(value, pin);
    second = first;
    second.Get(value);
    EXPECT_EQ(value, pin);
}
