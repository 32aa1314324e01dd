/*
 * Tests key handling end to end. Certificates written by CTestCertificate under the SHA-256 of a
 * 16-byte user key ID are read back by CKeyFile into a CKey, whose PIN check and one-time
 * private-key use are then exercised. Further tests cover USB-bound key derivation, the key-length
 * check, reading the user key ID through CCoreImpl, collecting device keys from this PC and from
 * added sources, and fixed path names. Failures show either as false from ReadKey or as CException
 * codes caught by CodeOf.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/core/CCoreImpl.h"
#include "app/crypto/CStringEncryptBuffer.h"
#include "app/crypto/HexString.h"
#include "app/crypto/ProgramKeys.h"
#include "app/keys/CIDRegisterFileImpl.h"
#include "app/keys/CKeyFile.h"
#include "app/keys/CManagerRegistoryProImpl.h"
#include "app/keys/CProPathManager.h"
#include "app/settings/CException.h"
#include "library/crypto/rsa/CFactory.h"
#include "library/utility/StringConvert.h"
#include "tests/app/keys/CTestCertificateWriter.h"
#include "tests/app/settings/DocumentFileSupport.h"
#include "tests/support/FifoSupport.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAX;
using tivorn::test::CTemporaryFolder;
using tivorn::test::CTestCertificate;
using tivorn::test::Sha256;

namespace {

// Certificates are written and read under the SHA-256 of these 16 bytes, as UserKeyHash gives it.
const secure::STL::bytes USER_KEY_ID = {0x10, 0x21, 0x32, 0x43, 0x54, 0x65, 0x76, 0x87,
                                        0x98, 0xA9, 0xBA, 0xCB, 0xDC, 0xED, 0xFE, 0x0F};

secure::STL::bytes UserKeyHash(const secure::STL::bytes& id = USER_KEY_ID) {
    return Sha256(id.data(), id.size());
}

// Yields the CException code, or 0 when action returns normally; any other exception passes
// through.
std::uint32_t CodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CException& e) {
        return e.GetCode();
    }
    return 0;
}

void WriteBytes(const std::filesystem::path& path, const secure::STL::bytes& bytes) {
    // Parent folders are made first so that cases can write into nested paths such as
    // registry/default.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Wraps a literal in the secure string type that VerifyPin takes.
secure::STL::wstring Pin(const wchar_t* text) {
    return secure::STL::wstring(text);
}

} // namespace

TEST(KeyFile, CertificateCases) {
    struct CCase {
        const char* name;
        std::function<void(CTestCertificate&)> change;
        bool accepted;
    };
    // Notable rows: "time -1" is accepted and read back as -1; lower-case hex is accepted; "0011"
    // is only two digest bytes, not 32; "private does not decrypt" is well-formed hex of 15 bytes
    // that the reader cannot decrypt.
    const std::vector<CCase> cases = {
        {"as issued", [](CTestCertificate&) {}, true},
        {"type 2 on this PC", [](CTestCertificate& c) { c.type = "2"; }, false},
        {"no type", [](CTestCertificate& c) { c.type.reset(); }, false},
        {"version 2", [](CTestCertificate& c) { c.version = "2"; }, false},
        {"no version", [](CTestCertificate& c) { c.version.reset(); }, false},
        {"no PIN required, no passcode",
         [](CTestCertificate& c) {
             // With use set to "0", a missing passcode is accepted.
             c.use = "0";
             c.passcode.reset();
         },
         true},
        {"PIN required, no passcode", [](CTestCertificate& c) { c.passcode.reset(); }, false},
        {"PIN digest not 32 bytes", [](CTestCertificate& c) { c.passcode = "0011"; }, false},
        {"use 2", [](CTestCertificate& c) { c.use = "2"; }, false},
        {"no name", [](CTestCertificate& c) { c.name.reset(); }, false},
        {"empty public", [](CTestCertificate& c) { c.publicKey = ""; }, false},
        {"no private", [](CTestCertificate& c) { c.privateKey.reset(); }, false},
        {"private not hex", [](CTestCertificate& c) { c.privateKey = "XY"; }, false},
        {"private does not decrypt",
         [](CTestCertificate& c) { c.privateKey = "00112233445566778899AABBCCDDEE"; }, false},
        {"no password", [](CTestCertificate& c) { c.password.reset(); }, false},
        {"time not a number", [](CTestCertificate& c) { c.time = "soon"; }, false},
        {"time -1", [](CTestCertificate& c) { c.time = "-1"; }, true},
        {"lower-case hex",
         [](CTestCertificate& c) {
             // All three fields are set by the constructor, so the double dereference always finds
             // text; the passcode stays upper case.
             for (auto* text : {&c.publicKey, &c.privateKey, &c.password}) {
                 for (char& ch : **text) {
                     ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                 }
             }
         },
         true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps one case's file from reaching the next.
        CTemporaryFolder folder;
        const std::wstring path = folder.File("key.dat");
        CTestCertificate certificate;
        c.change(certificate);
        // Written and read with the same hash, so only the case's change decides acceptance.
        certificate.Write(path, UserKeyHash());

        VRAX::IO::CKeyFile file(path, UserKeyHash());
        CKey key;
        // The sentinel 77 shows that a rejected document leaves the key unchanged.
        key.SetTime(77); // untouched when the document is rejected
        ASSERT_EQ(file.ReadKey(key), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(key.GetTime(), 77);
            EXPECT_TRUE(key.GetPrivateKey().IsEmpty());
            continue;
        }
        EXPECT_EQ(key.GetProperty().name, L"山田 太郎");
        EXPECT_EQ(key.GetTime(), *certificate.time == "-1" ? -1 : 133500000000000000);
        secure::STL::bytes privateKey;
        key.GetPrivateKey().Get(privateKey);
        EXPECT_EQ(privateKey, (secure::STL::bytes{0x30, 0x03, 0x04, 0x05}));
    }
}

TEST(KeyFile, DamagedOrForeignFilesAreLeftOut) {
    CTemporaryFolder folder;
    const std::wstring path = folder.File("key.dat");
    CKey key;
    // No file has been written yet, so this read must fail.
    VRAX::IO::CKeyFile missing(path, UserKeyHash());
    EXPECT_FALSE(missing.ReadKey(key));

    CTestCertificate().Write(path, UserKeyHash());
    secure::STL::bytes otherId = USER_KEY_ID;
    // Flipping one bit of the ID changes the whole hash, so another PC's key cannot decrypt the
    // file.
    otherId[0] ^= 1;
    VRAX::IO::CKeyFile otherPc(path, UserKeyHash(otherId));
    EXPECT_FALSE(otherPc.ReadKey(key));

    // Encrypted under the right key but cut to 200 characters, so decryption succeeds while the
    // XML is incomplete; the key must still hold nothing afterwards.
    tivorn::test::WriteDocument(path, UserKeyHash().data(), VRAX::ProgramKeys::KEY_FILE_IV,
                                CTestCertificate().Document().substr(0, 200));
    VRAX::IO::CKeyFile truncated(path, UserKeyHash());
    EXPECT_FALSE(truncated.ReadKey(key));
    EXPECT_FALSE(key.HoldsAnything());

    // A FIFO in the certificate's place is refused at once, not waited on.
    const std::wstring fifo = folder.File("fifo.dat");
    VRAX::IO::CKeyFile fromFifo(fifo, UserKeyHash());
    // read starts true, so the later EXPECT_FALSE shows ReadKey both ran and returned false.
    bool read = true;
    EXPECT_TRUE(tivorn::test::ReturnsPromptlyOnFifo(std::filesystem::path(fifo).string(),
                                                    [&] { read = fromFifo.ReadKey(key); }));
    EXPECT_FALSE(read);
}

TEST(KeyFile, USBFilesAreBoundToTheMemory) {
    // SHA-256 over vendor and product ID (little-endian) and the serial's UTF-16LE units.
    secure::STL::bytes identity = {0x81, 0x07, 0x81, 0x55, 'A', 0, '1', 0};
    secure::STL::bytes derived;
    // Trace: vendor 0x0781 gives 0x81, 0x07, product 0x5581 gives 0x81, 0x55, and "A1" gives 'A',
    // 0, '1', 0, eight bytes in all.
    ASSERT_TRUE(VRAX::IO::CKeyFile::DeriveUSBKey(0x0781, 0x5581, L"A1", derived));
    EXPECT_EQ(derived, Sha256(identity.data(), identity.size()));
    ASSERT_TRUE(VRAX::IO::CKeyFile::DeriveUSBKey(0x0781, 0x5581, L"", derived));
    // An empty serial adds nothing, so the digest covers only the first four identity bytes.
    EXPECT_EQ(derived, Sha256(identity.data(), 4));

    CTemporaryFolder folder;
    const std::wstring path = CProPathManager::GetUSBKeyFilePath(folder.Path().wstring());
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    CTestCertificate certificate;
    // Type "2" marks a USB-bound certificate, which "type 2 on this PC" showed is refused by the
    // this-PC reader.
    certificate.type = "2";
    ASSERT_TRUE(VRAX::IO::CKeyFile::DeriveUSBKey(0x0781, 0x5581, L"A1", derived));
    certificate.Write(path, derived);

    CKey key;
    EXPECT_TRUE(VRAX::IO::CKeyFile(path, 0x0781, 0x5581, L"A1").ReadKey(key));
    // Serial "A2" derives a different key, so the file written under "A1" does not decrypt.
    EXPECT_FALSE(VRAX::IO::CKeyFile(path, 0x0781, 0x5581, L"A2").ReadKey(key)); // another memory
    // The this-PC constructor with the correct derived key still refuses the type 2 document.
    EXPECT_FALSE(VRAX::IO::CKeyFile(path, derived).ReadKey(key)); // right key, wrong type
}

TEST(KeyFile, KeyLengthIsChecked) {
    // Lengths on both sides of 32, including zero, each throw KEYFILE_E_KEY from the constructor,
    // whatever the path.
    for (std::size_t length : {0u, 16u, 31u, 33u}) {
        EXPECT_EQ(CodeOf([&] { VRAX::IO::CKeyFile(L"/nowhere", secure::STL::bytes(length, 1)); }),
                  KEYFILE_E_KEY)
            << length;
    }
}

TEST(KeyPin, Verification) {
    CTemporaryFolder folder;
    const std::wstring path = folder.File("key.dat");
    CTestCertificate certificate;
    certificate.SetPin(L"0472");
    // The stored digest is over the four UTF-16LE units, leading zero included.
    const std::uint8_t units[] = {'0', 0, '4', 0, '7', 0, '2', 0};
    // passcode is known to be set here, since SetPin was just called.
    EXPECT_EQ(*certificate.passcode, Crypto::BytesToHexA(Sha256(units, sizeof(units))));
    certificate.Write(path, UserKeyHash());
    CKey key;
    ASSERT_TRUE(VRAX::IO::CKeyFile(path, UserKeyHash()).ReadKey(key));
    ASSERT_TRUE(key.IsPinRequired());

    // Only the exact string matches: swapped digits, a dropped leading zero, an extra digit, an
    // empty string, a letter and full-width digits all fail.
    const std::vector<std::pair<const wchar_t*, bool>> cases = {
        {L"0472", true}, {L"0427", false}, {L"472", false},      {L"04720", false},
        {L"", false},    {L"047a", false}, {L"１２３４", false},
    };
    for (const auto& [pin, match] : cases) {
        EXPECT_EQ(key.VerifyPin(Pin(pin)), match) << VRAXLibV3::utility::ToUtf8(pin);
        // The same PIN passed as an encrypted string buffer must give the same answer.
        CStringEncryptBuffer carried;
        carried.Set(Pin(pin));
        EXPECT_EQ(key.VerifyPin(carried), match);
    }

    certificate.use = "0";
    certificate.passcode.reset();
    certificate.Write(path, UserKeyHash());
    ASSERT_TRUE(VRAX::IO::CKeyFile(path, UserKeyHash()).ReadKey(key));
    EXPECT_FALSE(key.IsPinRequired());
    // When no PIN is required, even an empty PIN verifies.
    EXPECT_TRUE(key.VerifyPin(Pin(L"")));
}

TEST(KeyPrivateKey, UsedForOneOperation) {
    // Called before the factory is used.
    tivorn::test::EnsureLibrary();
    using namespace VRAXLibV3::EnDecrypt;
    utility::CObjectRelease<Rsa::IKeyGenerator*> generator(CFactory::NewRsaKeyGenerator());
    std::vector<std::uint8_t> publicDer, privateDer;
    // A fresh 2048-bit pair, exported as DER, so the certificate carries a key that can really
    // decrypt.
    ASSERT_TRUE(generator->GenerateKey(2048));
    ASSERT_TRUE(generator->ExportPublicKey(publicDer));
    ASSERT_TRUE(generator->ExportPrivateKey(privateDer));

    CTemporaryFolder folder;
    const std::wstring path = folder.File("key.dat");
    CTestCertificate certificate;
    certificate.SetKeys(publicDer, privateDer);
    certificate.Write(path, UserKeyHash());
    CKey key;
    ASSERT_TRUE(VRAX::IO::CKeyFile(path, UserKeyHash()).ReadKey(key));

    std::vector<std::uint8_t> block = {1, 2, 3, 4, 5, 6, 7, 8};
    utility::CObjectRelease<Rsa::IEnDecryptor*> sender(CFactory::NewRsaEnDecryptor());
    const std::uint32_t publicKind = Rsa::RSA_KEY_KIND_PUBLIC;
    ASSERT_TRUE(sender->ImportPublicKey(&publicKind, publicDer));
    // Encrypts block in place with the public key; the callback must restore it.
    ASSERT_TRUE(sender->EncryptData(block));

    // Records that the callback was actually called.
    const std::vector<std::uint8_t>* seen = nullptr;
    const bool unlocked = key.UsePrivateKey([&](const std::vector<std::uint8_t>& der) {
        seen = &der;
        EXPECT_EQ(der, privateDer);
        utility::CObjectRelease<Rsa::IEnDecryptor*> receiver(CFactory::NewRsaEnDecryptor());
        const std::uint32_t privateKind = Rsa::RSA_KEY_KIND_PRIVATE;
        // The callback's bool is what UsePrivateKey returns, so a failed import or decryption
        // would show as unlocked being false.
        return receiver->ImportPrivateKey(&privateKind, der) && receiver->DecryptData(block);
    });
    EXPECT_TRUE(unlocked);
    EXPECT_NE(seen, nullptr);
    // Getting the original eight bytes back proves the key handed out was the working private key.
    EXPECT_EQ(block, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

    // The plain key is gone also when the operation throws.
    EXPECT_THROW(key.UsePrivateKey([](const std::vector<std::uint8_t>&) -> bool {
        throw std::runtime_error("library refused");
    }),
                 std::runtime_error);
}

TEST(UserKey, IDFile) {
    struct CCase {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        std::uint32_t code;
    };
    // Only a readable file of exactly 16 bytes is accepted; 15 or 17 bytes, no file, or a folder
    // in its place all give USERKEY_E_READ_ID.
    const std::vector<CCase> cases = {
        {"16 bytes", [](const auto& p) { WriteBytes(p, USER_KEY_ID); }, 0},
        {"missing", [](const auto&) {}, USERKEY_E_READ_ID},
        {"15 bytes",
         [](const auto& p) {
             WriteBytes(p, secure::STL::bytes(USER_KEY_ID.begin(), USER_KEY_ID.end() - 1));
         },
         USERKEY_E_READ_ID},
        {"17 bytes",
         [](const auto& p) {
             secure::STL::bytes longer = USER_KEY_ID;
             longer.push_back(0);
             WriteBytes(p, longer);
         },
         USERKEY_E_READ_ID},
        {"a folder", [](const auto& p) { std::filesystem::create_directories(p); },
         USERKEY_E_READ_ID},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTemporaryFolder folder;
        const auto idPath = folder.Path() / "registry" / "default";
        c.make(idPath);
        PortableTivorn::CCorePaths paths;
        paths.userKeyIdFile = idPath.wstring();
        utility::CObjectRelease<PortableTivorn::CCoreImpl*> core(
            PortableTivorn::CCoreImpl::Create(paths));
        secure::STL::bytes out;
        // Before CreateUserKeyManager, the hash query throws USERKEY_E_NO_MANAGER regardless of
        // the file.
        EXPECT_EQ(CodeOf([&] { core->GetUserKeyHash(out); }), USERKEY_E_NO_MANAGER);
        core->CreateUserKeyManager();
        core->CreateUserKeyManager(); // a second call keeps the first manager
        EXPECT_EQ(CodeOf([&] { core->GetUserKeyID(out); }), c.code);
        // The hash query fails with the same code as the ID query.
        EXPECT_EQ(CodeOf([&] { core->GetUserKeyHash(out); }), c.code);
        if (c.code == 0) {
            EXPECT_EQ(out, UserKeyHash()); // plain SHA-256 of the 16 bytes
            core->GetUserKeyID(out);
            EXPECT_EQ(out, USER_KEY_ID);
        } else {
            // On failure out is never written, so it stays empty.
            EXPECT_TRUE(out.empty());
        }
    }
}

namespace {

// A certificate source standing in for the USB memories.
class CFakeSource final : public IGetDeviceKey, public utility::CObjectImpl<CFakeSource> {
public:
    explicit CFakeSource(bool fail) : m_fail(fail) {}
    VRAX_IMPLEMENT_REFCOUNT(CFakeSource)
    bool GetDeviceKey(CDeviceKeyList& list) override {
        // A failing source throws; the "failing source" case expects the later sources and this
        // PC's key still to be listed.
        if (m_fail) {
            throw std::runtime_error("device gone");
        }
        CKey key;
        key.GetProperty().name = L"usb";
        // Adds one key named "usb" with the USB source type and its mount path.
        list.emplace_back(key, CDeviceKey::DEVICEKEY_SOURCE_USB, L"/media/stick");
        return true;
    }

private:
    bool m_fail;
};

} // namespace

TEST(DeviceKey, Collection) {
    struct CCase {
        const char* name;
        bool idFile;
        bool keyFile;
        bool otherId;
        std::vector<std::wstring> sources; // "usb", "failing"
        std::vector<std::wstring> expected;
    };
    // This PC's key needs both the ID file and a key.dat written under that same ID; USB keys come
    // before this PC's key; a throwing source is skipped.
    const std::vector<CCase> cases = {
        {"this PC", true, true, false, {}, {L"山田 太郎"}},
        {"no user key ID", false, true, false, {}, {}},
        {"no key.dat", true, false, false, {}, {}},
        {"key.dat under another ID", true, true, true, {}, {}},
        {"USB first", true, true, false, {L"usb"}, {L"usb", L"山田 太郎"}},
        {"failing source", true, true, false, {L"failing", L"usb"}, {L"usb", L"山田 太郎"}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTemporaryFolder folder;
        const CProPathManager proPaths(folder.Path().wstring());
        PortableTivorn::CCorePaths paths;
        paths.thisPcKeyFile = proPaths.GetKeyFilePath();
        paths.userKeyIdFile = (folder.Path() / "id").wstring();
        if (c.idFile) {
            WriteBytes(folder.Path() / "id", USER_KEY_ID);
        }
        if (c.keyFile) {
            std::filesystem::create_directories(proPaths.GetProductFolder());
            secure::STL::bytes id = USER_KEY_ID;
            // XOR with 0x80 alters the last ID byte only for the other-ID case; XOR with 0 leaves
            // it unchanged.
            id[15] ^= c.otherId ? 0x80 : 0;
            CTestCertificate().Write(paths.thisPcKeyFile, UserKeyHash(id));
        }
        utility::CObjectRelease<PortableTivorn::CCoreImpl*> core(
            PortableTivorn::CCoreImpl::Create(paths));
        core->CreateUserKeyManager();
        for (const std::wstring& source : c.sources) {
            utility::CObjectRelease<CFakeSource*> fake(
                utility::CreateObject<CFakeSource>(source == L"failing"));
            core->AddDeviceKeySource(fake.Get());
        }
        // The list starts with three default entries; the expected names show that GetDeviceKey
        // clears them first.
        CDeviceKeyList list(3); // cleared first
        // The result is true only when at least one key was collected.
        EXPECT_EQ(core->GetDeviceKey(list), !c.expected.empty());
        std::vector<std::wstring> names;
        for (const CDeviceKey& key : list) {
            names.push_back(key.GetProperty().name);
            // Each key's source type must match where it came from: "usb" from the fake,
            // everything else from this PC.
            EXPECT_EQ(key.GetSourceType(), key.GetProperty().name == L"usb"
                                               ? CDeviceKey::DEVICEKEY_SOURCE_USB
                                               : CDeviceKey::DEVICEKEY_SOURCE_THIS_PC);
        }
        EXPECT_EQ(names, c.expected);
    }
}

TEST(DeviceKey, Paths) {
    EXPECT_EQ(CProPathManager().GetKeyFilePath(), L"/var/lib/Orvekware/Quelbox Pro/key.dat");
    EXPECT_EQ(CProPathManager(L"/srv/").GetVendorFolder(), L"/srv/Orvekware");
    // The USB key file sits in a dot-named folder at the memory's root; for the root "/" no slash
    // is doubled.
    EXPECT_EQ(CProPathManager::GetUSBKeyFilePath(L"/media/u/STICK"),
              L"/media/u/STICK/.Quelbox Pro/.key.data");
    EXPECT_EQ(CProPathManager::GetUSBKeyFilePath(L"/"), L"/.Quelbox Pro/.key.data");
    EXPECT_EQ(PortableTivorn::CCorePaths::Default().userKeyIdFile,
              L"/var/lib/Orvekware/registry/Software/{48F8FCF8-A0F1-40E7-93A4-53132C4116C2}/"
              L"{2442AE21-96AA-4143-A0DD-046A737E3593}/default");
}
