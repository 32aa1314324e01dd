/*
 * Supplies the shared fixture for driving the extraction shell in tests: a key source that offers
 * a fixed certificate list, two cached RSA key pairs, a builder for certificates of this PC, and
 * the DriverTest base. SetUp creates and initialises the library core and installs it with SetCore
 * before it builds the application core on paths inside a temporary folder and attaches keySource.
 * Tests then change certificates between runs by editing keySource->keys, and adjust settings
 * before each manager is made. TearDown clears the installed core again. The helpers turn UTF-8
 * into wide text, create folders, write built containers and read files back.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/core/CCoreImpl.h"
#include "app/keys/IGetDeviceKey.h"
#include "app/stl/CoreHolder.h"
#include "app/utility/ObjectModel.h"
#include "library/crypto/rsa/CFactory.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/app/shell/CScriptedDialogs.h"
#include "tests/support/CContainerWriter.h"

namespace tivorn::test {

// A certificate source that offers a fixed list.
class CFixedKeySource final : public VRAX::IGetDeviceKey,
                              public ::utility::CObjectImpl<CFixedKeySource> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CFixedKeySource)
    bool GetDeviceKey(VRAX::CDeviceKeyList& list) override {
        // Appends rather than replacing, so entries the caller already gathered stay in the list;
        // returns false only when this source has nothing to add.
        list.insert(list.end(), keys.begin(), keys.end());
        return !keys.empty();
    }
    // Tests assign or clear this directly between runs; the core sees the new contents the next
    // time it asks the source.
    VRAX::CDeviceKeyList keys;
};

struct CKeyPair {
    Bytes publicDer;  // RSAPublicKey
    Bytes privateDer; // PKCS #8
};

// Two pairs made once per test program (making keys is slow).
inline const CKeyPair& TestKeyPair(int which) {
    // One lambda serves both pairs, and each call generates a fresh 1024-bit pair. EXPECT_TRUE is
    // used because gtest's ASSERT macros cannot appear in a function that returns a value. A
    // failed step is recorded as a test failure, but the pair is still returned.
    static const auto make = [] {
        VRAXLibV3::utility::CObjectRelease<VRAXLibV3::EnDecrypt::Rsa::IKeyGenerator*> generator(
            VRAXLibV3::EnDecrypt::CFactory::NewRsaKeyGenerator());
        CKeyPair pair;
        EXPECT_TRUE(generator->GenerateKey(1024));
        EXPECT_TRUE(generator->ExportPublicKey(pair.publicDer));
        EXPECT_TRUE(generator->ExportPrivateKey(pair.privateDer));
        return pair;
    };
    // Function-local statics are initialised on first use and then reused, so both pairs are
    // generated once per program and differ from each other.
    static const CKeyPair first = make();
    static const CKeyPair second = make();
    // Only 0 selects the first pair; 1, or any other value, gives the second.
    return which == 0 ? first : second;
}

// A certificate of this PC for a private key, with a PIN when pin is not empty.
inline VRAX::CDeviceKey MakeDeviceKey(const Bytes& privateDer, const std::wstring& name,
                                      const std::wstring& pin = {}) {
    VRAX::CKey key;
    key.GetPrivateKey().Set(secure::STL::bytes(privateDer.begin(), privateDer.end()));
    key.GetProperty().name = name;
    // An empty pin leaves the PIN off; the use flag is set only when a PIN is given.
    if (!pin.empty()) {
        key.GetProperty().pin.use = 1;
        key.GetProperty().pin.passcode.Set(secure::STL::wstring(pin.c_str()));
    }
    return VRAX::CDeviceKey(key, VRAX::CDeviceKey::DEVICEKEY_SOURCE_THIS_PC);
}

// A started library core, an application core whose certificates come from keySource, and a
// temporary folder.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The library core is created, initialised and installed in this order before the
        // application core exists. ASSERT_EQ ends SetUp at once if Initialize does not return
        // VRAXV3_OK.
        library.Reset(VRAXLibV3::VRAX::CreateCore());
        ASSERT_EQ(library->Initialize(), VRAXV3_OK);
        VRAXLibV3::STL::SetCore(library.Get());
        VRAX::PortableTivorn::CCorePaths paths;
        paths.settingFile = Wide(dir.Path() + "/vraxtv.dat");
        // Nothing here creates the "none" subfolder, so at start these two files do not exist in
        // it.
        paths.thisPcKeyFile = Wide(dir.Path() + "/none/key.dat");
        paths.userKeyIdFile = Wide(dir.Path() + "/none/id");
        core.Reset(VRAX::PortableTivorn::CCoreImpl::Create(paths));
        keySource.Reset(::utility::CreateObject<CFixedKeySource>());
        // This is the only source the fixture adds, so a test's certificates come only from
        // keySource->keys.
        core->AddDeviceKeySource(keySource.Get());
        settings.option.autoCreateFolder = VRAX::SETTING_OFF;
        // Folder creates "out" under the temporary folder. With autoCreateFolder off, files are
        // written straight into this folder unless a test changes it.
        settings.output.path = Wide(Folder("out"));
    }
    // Clears the global pointer before the members, library among them, are destroyed after
    // TearDown returns.
    void TearDown() override { VRAXLibV3::STL::SetCore(nullptr); }

    static std::wstring Wide(const std::string& text) { return VRAXLibV3::utility::FromUtf8(text); }
    std::string Folder(const std::string& name) const {
        const std::string path = dir.Path() + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }
    // With the default name every call writes c.qbox, which ProgressTest later expects as the
    // reported archive path.
    std::wstring Container(CContainerWriter writer, const std::string& name = "c.qbox") {
        return Wide(dir.Write(name, writer.Build()));
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads the whole file in binary mode. A file that cannot be opened yields an empty
        // string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Members are destroyed in reverse order, so keySource and core are released before dir and
    // library.
    VRAXLibV3::utility::CObjectRelease<VRAXLibV3::VRAX::ICore*> library;
    CTempDir dir;
    ::utility::CObjectRelease<VRAX::PortableTivorn::CCoreImpl*> core;
    ::utility::CObjectRelease<CFixedKeySource*> keySource;
    // Managers and params receive this by pointer, so a change a test makes before constructing
    // one is what that run uses.
    VRAX::CExtractSetting settings;
    CScriptedDialogs dialogs;
};

} // namespace tivorn::test
