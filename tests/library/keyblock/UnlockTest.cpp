/*
 * Checks how an archive file opened over a key-block container accepts or refuses each unlock
 * method. Each test builds a CKeyBlockContainer from key-block writers, drives IArchiveFile
 * through c.Call, which yields the status code of the call, and reads the resulting state back
 * through c.File(). The table from Methods() pairs a writer factory with an unlock that supplies
 * either the right secret or one that differs slightly. The parameterised test runs that table
 * under every cipher in kCiphers. The remaining tests cover block order, decoys, input sizes,
 * invalid arguments and damaged blocks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "library/container/format/OVFileBlockType.h"
#include "library/core/CFactory.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/library/keyblock/KeyBlockTestSupport.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;
using namespace tivorn::test;
using VRAX::IArchiveFile;

namespace {

// Holds characters outside ASCII and outside the Basic Multilingual Plane, so the password is
// tested beyond plain ASCII.
const std::wstring kPassword = L"Pässwort \U0001F600";
// Sixteen bytes; the wrong variant made by Other differs from it only in its last bit.
const Bytes kHash = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
                     0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xF0, 0x01};
// Contents of a key file; the FileHashPath block stores its Md5, and the wrong file differs from
// it in its last bit.
const Bytes kKeyFile = {'k', 'e', 'y', ' ', 'f', 'i', 'l', 'e'};

// Returns a copy with the lowest bit of the last byte flipped, so a wrong secret keeps the right
// one's length; the input must not be empty, because back() is used.
Bytes Other(Bytes bytes) {
    bytes.back() ^= 0x01;
    return bytes;
}

// Temporary-directory paths are UTF-8 strings, but the unlock calls take wide strings.
std::wstring Wide(const std::string& path) {
    return utility::FromUtf8(path);
}

// Builds a multi-auth parameter that carries every secret in s, whichever kinds the flags name,
// plus the given private key; the holder releases the parameter when it goes out of scope.
utility::CObjectRelease<VRAX::IMultiAuthParam*> Param(const CMultiAuthSecrets& s,
                                                      const Bytes& privateKey) {
    utility::CObjectRelease<VRAX::IMultiAuthParam*> param(VRAX::CFactory::NewMultiAuthParam());
    param->SetKinds(s.flags);
    param->SetPassword(s.password.c_str());
    param->SetFileHash(s.fileHash.data(), s.fileHash.size());
    param->SetUniqueInformation(s.uniqueInformation.data(), s.uniqueInformation.size());
    param->SetPrivateKey(privateKey.data(), privateKey.size());
    return param;
}

// The same secrets both write a multi-auth block and unlock it, so writer and unlock agree unless
// a test edits them; only the flags vary from caller to caller.
CMultiAuthSecrets Secrets(std::uint32_t flags) {
    CMultiAuthSecrets s;
    s.flags = flags;
    s.password = kPassword;
    s.fileHash = kHash;
    s.uniqueInformation = Bytes(16, 0x5C);
    s.publicKeyDer = RecipientKey().publicDer;
    return s;
}

// One unlock method: the key block it opens and its unlock with the right or a wrong secret.
struct CMethodCase {
    const char* name;
    // Called once per container, so every container gets a writer of its own.
    std::function<std::shared_ptr<IKeyBlockWriter>()> block;
    // When right is false, the secret differs by a bit or by a key but is never a malformed
    // argument, so the expected result is E_AUTH rather than E_INVALID_ARG.
    std::function<void(IArchiveFile&, const CTempDir&, bool right)> unlock;
};

std::function<void(IArchiveFile&, const CTempDir&, bool)> MultiAuth(std::uint32_t flags) {
    return [flags](IArchiveFile& f, const CTempDir&, bool right) {
        CMultiAuthSecrets s = Secrets(flags);
        // The wrong case changes every factor at once (password, file hash, unique information and
        // private key), so at least one named factor is wrong whichever kinds the flags name.
        if (!right) {
            s.password = L"Passwort";
            s.fileHash = Other(s.fileHash);
            s.uniqueInformation = Other(s.uniqueInformation);
        }
        // The private key is passed even when the flags do not name it.
        auto param = Param(s, right ? RecipientKey().privateDer : OtherKey().privateDer);
        f.UnlockMultiAuth(param.Get());
    };
}

// Built once on first use and shared by every cipher instance; its lambdas keep no state, so the
// runs do not affect one another.
const std::vector<CMethodCase>& Methods() {
    static const std::vector<CMethodCase> methods = {
        {"Password", [] { return std::make_shared<CPasswordKeyBlockWriter>(kPassword); },
         [](IArchiveFile& f, const CTempDir&, bool right) {
             // The wrong password is a plain-ASCII near miss of the right one.
             f.UnlockPassword(right ? kPassword.c_str() : L"Passwort");
         }},
        {"PasswordLess",
         [] { return std::make_shared<CPasswordLessKeyBlockWriter>(ThisMachineInformation()); },
         [](IArchiveFile& f, const CTempDir&, bool right) {
             if (right) {
                 f.UnlockPasswordLess();
             } else {
                 // Replaces the machine information with a one-bit variant for this scope only;
                 // otherMachine restores it right after the call, so later cases see the real
                 // machine again.
                 CScopedUniqueInformation otherMachine(Other(ThisMachineInformation()));
                 f.UnlockPasswordLess();
             }
         }},
        {"PublicKey",
         [] { return std::make_shared<CPublicKeyKeyBlockWriter>(RecipientKey().publicDer); },
         [](IArchiveFile& f, const CTempDir&, bool right) {
             f.UnlockPublicKey(right ? RecipientKey().privateDer : OtherKey().privateDer);
         }},
        {"PublicKeyFile",
         [] { return std::make_shared<CPublicKeyKeyBlockWriter>(RecipientKey().publicDer); },
         [](IArchiveFile& f, const CTempDir& dir, bool right) {
             // Both attempts write the key file under the same name in the container's directory,
             // so the right attempt overwrites the wrong file.
             const auto path =
                 dir.Write("key.der", right ? RecipientKey().privateDer : OtherKey().privateDer);
             f.UnlockPublicKeyFile(Wide(path).c_str());
         }},
        {"FileHash", [] { return std::make_shared<CFileHashKeyBlockWriter>(kHash); },
         [](IArchiveFile& f, const CTempDir&, bool right) {
             f.UnlockFileHash(right ? kHash : Other(kHash));
         }},
        {"FileHashPath", [] { return std::make_shared<CFileHashKeyBlockWriter>(Md5(kKeyFile)); },
         [](IArchiveFile& f, const CTempDir& dir, bool right) {
             // The block holds the Md5 of kKeyFile, so this unlock must hash the file's contents;
             // a one-bit change to the file changes the digest.
             const auto path = dir.Write("key.bin", right ? kKeyFile : Other(kKeyFile));
             f.UnlockFileHashPath(Wide(path).c_str());
         }},
        {"MultiAuthPasswordKeyFile",
         [] { return std::make_shared<CMultiAuthKeyBlockWriter>(Secrets(1 | 2)); },
         MultiAuth(1 | 2)},
        {"MultiAuthPasswordPublicKey",
         [] { return std::make_shared<CMultiAuthKeyBlockWriter>(Secrets(1 | 8)); },
         MultiAuth(1 | 8)},
        {"MultiAuthAllFactors",
         [] { return std::make_shared<CMultiAuthKeyBlockWriter>(Secrets(1 | 2 | 4 | 8)); },
         MultiAuth(1 | 2 | 4 | 8)},
    };
    return methods;
}

class UnlockByCipher : public ::testing::TestWithParam<CCipherCase> {};

TEST_P(UnlockByCipher, EveryMethodOpensWithItsSecretOnly) {
    const CCipherCase& cipher = GetParam();
    for (const CMethodCase& method : Methods()) {
        SCOPED_TRACE(method.name);
        // Each method gets a fresh container that holds only its own block, so no other block can
        // open it.
        CKeyBlockContainer c(KeyBlockWriter(cipher.algorithm, cipher.keyLength, {method.block()}));

        // The wrong secret is tried first, on an untouched file, to show that a refusal leaves it
        // locked.
        EXPECT_EQ(VRAXV3_E_AUTH,
                  c.Call([&](IArchiveFile& f) { method.unlock(f, c.Dir(), false); }));
        EXPECT_FALSE(c.File().IsUnlocked());

        // ASSERT rather than EXPECT, because the checks below read key data that exists only after
        // a success.
        ASSERT_EQ(VRAXV3_OK, c.Call([&](IArchiveFile& f) { method.unlock(f, c.Dir(), true); }));
        // The recovered content key must be the one the container was written with, and the
        // recorded algorithm and length must be those of this instance.
        EXPECT_EQ(c.ContentKey(), c.File().GetContentKey());
        EXPECT_EQ(cipher.algorithm, c.File().GetKeyData().algorithm);
        EXPECT_EQ(cipher.keyLength, c.File().GetKeyData().keyLength);
        // The key opens the content: the archive entry's digest checks out.
        std::uint16_t type = 0;
        OVFile::CFileArchiveBlockData entry;
        EXPECT_EQ(VRAXV3_OK, c.Call([&](IArchiveFile& f) { f.ReadArchiveBlock(type, entry); }));

        // A failed attempt forgets the key of the previous success.
        EXPECT_EQ(VRAXV3_E_AUTH,
                  c.Call([&](IArchiveFile& f) { method.unlock(f, c.Dir(), false); }));
        EXPECT_FALSE(c.File().IsUnlocked());
        // methodBytes is cleared as well as the unlocked flag, so no secret material from the
        // earlier success remains.
        EXPECT_TRUE(c.File().GetKeyData().methodBytes.empty());
    }
}

// The cipher's own name becomes each instance's suffix in the test name.
INSTANTIATE_TEST_SUITE_P(Ciphers, UnlockByCipher, ::testing::ValuesIn(kCiphers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Unlock, LaterBlockOpensWhenEarlierOnesDoNot) {
    // A block with unusable method bytes (17 bytes) counts as one failed attempt, not as damage.
    CKeyBlockContainer c(KeyBlockWriter(
        2, 32,
        {std::make_shared<CPasswordKeyBlockWriter>(L"first"),
         std::make_shared<CRawKeyBlockWriter>(OVFile::OVFILE_BLOCK_PASSWORD_KEY, Bytes(17, 0x42)),
         std::make_shared<CPasswordKeyBlockWriter>(L"second")}));
    // Opening with "second" means the attempt got past both the "first" block and the unusable
    // block.
    EXPECT_EQ(VRAXV3_OK, c.Call([](IArchiveFile& f) { f.UnlockPassword(L"second"); }));
    EXPECT_EQ(c.ContentKey(), c.File().GetContentKey());
    EXPECT_EQ(VRAXV3_OK, c.Call([](IArchiveFile& f) { f.UnlockPassword(L"first"); }));
    // When no block matches, the result is E_AUTH and not E_BROKEN_FILE, even with the unusable
    // block present.
    EXPECT_EQ(VRAXV3_E_AUTH, c.Call([](IArchiveFile& f) { f.UnlockPassword(L"third"); }));
}

TEST(Unlock, DecoyBlockRejectsEveryPassword) {
    CKeyBlockContainer c(KeyBlockWriter(2, 16,
                                        {std::make_shared<CDecoyPasswordKeyBlockWriter>(),
                                         std::make_shared<CFileHashKeyBlockWriter>(kHash)}));
    // HasPasswordKey succeeds on a container whose only password block is a decoy.
    EXPECT_EQ(VRAXV3_OK, c.Call([](IArchiveFile& f) { f.HasPasswordKey(); }));
    // The list includes the empty string and a lone emoji, so neither an empty nor an unusual
    // password gets past the decoy.
    for (const wchar_t* password : {L"", L"a", L"secret", L"\U0001F600"}) {
        EXPECT_EQ(VRAXV3_E_AUTH, c.Call([&](IArchiveFile& f) { f.UnlockPassword(password); }));
    }
    // A decoy placed ahead of another block does not stop that block from opening.
    EXPECT_EQ(VRAXV3_OK, c.Call([](IArchiveFile& f) { f.UnlockFileHash(kHash); }));
}

TEST(Unlock, PasswordLessNeedsSixteenBytesOfInformation) {
    const Bytes u(16, 0x3C);
    CKeyBlockContainer c(KeyBlockWriter(2, 16, {std::make_shared<CPasswordLessKeyBlockWriter>(u)}));
    const Bytes longer = [&] {
        Bytes b = u;
        b.push_back(0);
        return b;
    }();
    // Empty, one byte short (15) and one byte long (17): only the exact 16 bytes open the block,
    // so neither a prefix nor an extension of the right information is accepted.
    for (const Bytes& information : {Bytes{}, Bytes(u.begin(), u.end() - 1), longer}) {
        // Scoped to each iteration, so each case's information is in place for the call and
        // restored afterwards.
        CScopedUniqueInformation machine(information);
        EXPECT_EQ(VRAXV3_E_AUTH, c.Call([](IArchiveFile& f) { f.UnlockPasswordLess(); }));
    }
    CScopedUniqueInformation machine(u);
    EXPECT_EQ(VRAXV3_OK, c.Call([](IArchiveFile& f) { f.UnlockPasswordLess(); }));
}

// Even a block written with an empty password is never opened by an empty password.
TEST(Unlock, EmptyPasswordNeverOpens) {
    CKeyBlockContainer c(KeyBlockWriter(2, 16, {std::make_shared<CPasswordKeyBlockWriter>(L"")}));
    EXPECT_EQ(VRAXV3_E_AUTH, c.Call([](IArchiveFile& f) { f.UnlockPassword(L""); }));
}

// The container has only a password block; asking for a kind it lacks counts as a wrong secret
// (E_AUTH), not as a separate error.
TEST(Unlock, MissingKindIsWrongSecret) {
    CKeyBlockContainer c(KeyBlockWriter(2, 16, {std::make_shared<CPasswordKeyBlockWriter>(L"x")}));
    // Built outside the lambdas so that the last op can borrow it by reference.
    auto param = Param(Secrets(1 | 2), {});
    const std::vector<std::function<void(IArchiveFile&)>> ops = {
        [](IArchiveFile& f) { f.UnlockPasswordLess(); },
        [](IArchiveFile& f) { f.UnlockPublicKey(RecipientKey().privateDer); },
        [](IArchiveFile& f) { f.UnlockFileHash(kHash); },
        [&](IArchiveFile& f) { f.UnlockMultiAuth(param.Get()); },
    };
    for (const auto& op : ops) {
        EXPECT_EQ(VRAXV3_E_AUTH, c.Call(op));
    }
}

TEST(Unlock, NullOrEmptyArgumentsAreRejected) {
    CKeyBlockContainer c(KeyBlockWriter(2, 16, {std::make_shared<CPasswordKeyBlockWriter>(L"x")}));
    // An object of another interface type, so that UnlockMultiAuth receives an argument that is
    // not a multi-auth parameter.
    utility::CObjectRelease<VRAX::IArchiveFile*> notAParam(VRAX::CFactory::NewArchiveFile());
    const std::vector<std::function<void(IArchiveFile&)>> ops = {
        [](IArchiveFile& f) { f.UnlockPassword(nullptr); },
        [](IArchiveFile& f) { f.UnlockPublicKeyFile(nullptr); },
        [](IArchiveFile& f) { f.UnlockFileHashPath(nullptr); },
        [](IArchiveFile& f) { f.UnlockFileHash({}); },
        [](IArchiveFile& f) { f.UnlockMultiAuth(nullptr); },
        [&](IArchiveFile& f) { f.UnlockMultiAuth(notAParam.Get()); },
    };
    for (const auto& op : ops) {
        // Every null pointer, the empty hash and the wrong object type give E_INVALID_ARG, which
        // differs from the E_AUTH of a wrong secret.
        EXPECT_EQ(VRAXV3_E_INVALID_ARG, c.Call(op));
    }
}

TEST(Unlock, PublicKeyRejectsBytesThatAreNoKey) {
    CKeyBlockContainer c(KeyBlockWriter(
        2, 16, {std::make_shared<CPublicKeyKeyBlockWriter>(RecipientKey().publicDer)}));
    Bytes truncated = RecipientKey().privateDer;
    truncated.resize(truncated.size() / 2);
    // Empty bytes, 300 bytes of junk, half a valid private key and the public key itself: each
    // gives E_AUTH rather than E_INVALID_ARG or E_BROKEN_FILE.
    for (const Bytes& key : {Bytes{}, Bytes(300, 0xAB), truncated, RecipientKey().publicDer}) {
        EXPECT_EQ(VRAXV3_E_AUTH, c.Call([&](IArchiveFile& f) { f.UnlockPublicKey(key); }));
    }
}

TEST(Unlock, KeyFilesThatCannotBeUsedAreWrongSecrets) {
    CKeyBlockContainer c(
        KeyBlockWriter(2, 16,
                       {std::make_shared<CPublicKeyKeyBlockWriter>(RecipientKey().publicDer),
                        std::make_shared<CFileHashKeyBlockWriter>(Md5(Bytes{}))}));
    const std::string empty = c.Dir().Write("empty", {});
    Bytes oversized = RecipientKey().privateDer;
    // Zero-padded to one byte over 1 MiB; the leading bytes are still a valid key, so only the
    // size can cause the refusal.
    oversized.resize(1024 * 1024 + 1, 0); // a valid key followed by too much
    const std::string big = c.Dir().Write("big", oversized);
    const std::string missing = c.Dir().Path() + "/missing";
    // An empty file, an oversized file, a missing path and a directory each count as a wrong
    // secret.
    for (const std::string& path : {empty, big, missing, c.Dir().Path()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(VRAXV3_E_AUTH,
                  c.Call([&](IArchiveFile& f) { f.UnlockPublicKeyFile(Wide(path).c_str()); }));
    }
    // The hash of an empty key file would be MD5 of nothing; an empty file is no key file.
    for (const std::string& path : {empty, missing}) {
        // The file-hash block holds the Md5 of no bytes, so an empty file would match if its
        // contents were simply hashed; it still fails, as does the missing path.
        EXPECT_EQ(VRAXV3_E_AUTH,
                  c.Call([&](IArchiveFile& f) { f.UnlockFileHashPath(Wide(path).c_str()); }));
    }
}

TEST(Unlock, FileHashLongerThanKeyIsDigestedWhole) {
    Bytes h20 = kHash;
    h20.insert(h20.end(), {0xA1, 0xA2, 0xA3, 0xA4});
    // h8 is the first 8 bytes of kHash, shorter than the key; h20 is kHash plus four more bytes,
    // longer.
    const Bytes h8(kHash.begin(), kHash.begin() + 8);
    CKeyBlockContainer c(KeyBlockWriter(6, 32,
                                        {std::make_shared<CFileHashKeyBlockWriter>(h20),
                                         std::make_shared<CFileHashKeyBlockWriter>(h8)}));
    // The first 16 bytes make the AES key, but the digest covers all 20.
    EXPECT_EQ(VRAXV3_E_AUTH, c.Call([](IArchiveFile& f) { f.UnlockFileHash(kHash); }));
    // Other(h20) flips a bit in its last byte, outside the first 16, and still fails, so the extra
    // bytes count.
    EXPECT_EQ(VRAXV3_E_AUTH, c.Call([&](IArchiveFile& f) { f.UnlockFileHash(Other(h20)); }));
    EXPECT_EQ(VRAXV3_OK, c.Call([&](IArchiveFile& f) { f.UnlockFileHash(h20); }));
    // A short hash is zero-filled to make the key.
    EXPECT_EQ(VRAXV3_OK, c.Call([&](IArchiveFile& f) { f.UnlockFileHash(h8); }));
    // h8 opens the second block and recovers the same content key.
    EXPECT_EQ(c.ContentKey(), c.File().GetContentKey());
}

TEST(Unlock, MultiAuthNeedsTheBlocksExactFactors) {
    CKeyBlockContainer c(KeyBlockWriter(4, 56,
                                        {std::make_shared<CMultiAuthKeyBlockWriter>(Secrets(1 | 2)),
                                         std::make_shared<CMultiAuthKeyBlockWriter>(Secrets(1))}));
    struct Case {
        const char* name;
        std::uint32_t flags;
        Bytes privateKey;
        std::function<void(CMultiAuthSecrets&)> edit;
        std::uint32_t expected;
    };
    // Every case runs against the same container, which holds a block written with flags 1 | 2 and
    // one written with flags 1; only the first case opens either.
    const std::vector<Case> cases = {
        {"right factors", 1 | 2, {}, nullptr, VRAXV3_OK},
        // Right password and key file, but the parameter names a third factor.
        {"extra factor", 1 | 2 | 8, RecipientKey().privateDer, nullptr, VRAXV3_E_AUTH},
        // A one-factor block exists, but a one-factor parameter never unlocks.
        {"one factor", 1, {}, nullptr, VRAXV3_E_AUTH},
        {"named factor without secret",
         1 | 2,
         {},
         [](auto& s) { s.fileHash.clear(); },
         VRAXV3_E_AUTH},
        {"no factors", 0, {}, nullptr, VRAXV3_E_AUTH},
        {"wrong password", 1 | 2, {}, [](auto& s) { s.password = L"x"; }, VRAXV3_E_AUTH},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CMultiAuthSecrets s = Secrets(k.flags);
        if (k.edit) {
            k.edit(s);
        }
        // A new parameter is built for each case after its edit, so one case's changes never reach
        // another.
        auto param = Param(s, k.privateKey);
        EXPECT_EQ(k.expected, c.Call([&](IArchiveFile& f) { f.UnlockMultiAuth(param.Get()); }));
    }
}

TEST(Unlock, DamagedKeyBlockEndsTheOperation) {
    // A payload of exactly the 16-byte head is damaged, whichever kind it is.
    CMultiAuthSecrets secrets = Secrets(1 | 2);
    auto param = Param(secrets, {});
    struct Case {
        std::uint16_t type;
        std::function<void(IArchiveFile&)> unlock;
    };
    const std::vector<Case> cases = {
        {OVFile::OVFILE_BLOCK_PASSWORD_KEY, [](IArchiveFile& f) { f.UnlockPassword(L"x"); }},
        {OVFile::OVFILE_BLOCK_PASSWORDLESS_KEY, [](IArchiveFile& f) { f.UnlockPasswordLess(); }},
        {OVFile::OVFILE_BLOCK_PUBLIC_KEY,
         [](IArchiveFile& f) { f.UnlockPublicKey(RecipientKey().privateDer); }},
        {OVFile::OVFILE_BLOCK_FILE_HASH_KEY, [](IArchiveFile& f) { f.UnlockFileHash(kHash); }},
        {OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY,
         [&](IArchiveFile& f) { f.UnlockMultiAuth(param.Get()); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        // The empty raw block comes first, ahead of blocks that the password, file-hash and
        // multi-auth unlocks would otherwise match.
        CKeyBlockContainer c(KeyBlockWriter(2, 16,
                                            {std::make_shared<CRawKeyBlockWriter>(k.type, Bytes{}),
                                             std::make_shared<CPasswordKeyBlockWriter>(L"x"),
                                             std::make_shared<CFileHashKeyBlockWriter>(kHash),
                                             std::make_shared<CMultiAuthKeyBlockWriter>(secrets)}));
        // Unlike the 17-byte block in LaterBlockOpensWhenEarlierOnesDoNot, which counts as a
        // failed attempt, this block stops the search before the later blocks and leaves the file
        // locked.
        EXPECT_EQ(VRAXV3_E_BROKEN_FILE, c.Call(k.unlock));
        EXPECT_FALSE(c.File().IsUnlocked());
    }
}

} // namespace
