/*
 * Runs the extract manager end to end on containers built in the fixture's temporary folder, with
 * scripted dialogs answering for the user. Small helpers compose containers from password,
 * public-key, key-file-hash and multi-authentication key blocks. Each table-driven case starts
 * from a fresh script and a reassigned keySource->keys list, runs the manager, and compares the
 * result, the script's log of dialogs and whether the output file appeared. Further tests cover a
 * fitting certificate whose PIN is refused, certificates mounted while the password dialog is
 * open, files that fail to open, the output location types, and the path and size helpers of the
 * UI utility, including the desktop lookup from the XDG user-dirs file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/shell/CVRAXPortableTivornExtractManager.h"
#include "app/shell/CVRAXPortableTivornExtractParam.h"
#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/stl/CExtractor.h"
#include "app/utility/StringTable.h"
#include "tests/app/shell/DriverTestSupport.h"

using namespace tivorn::test;
using VRAX::PortableTivorn::CVRAXPortableTivornExtractManager;
using VRAX::PortableTivorn::LoadString;
using Result = CVRAXPortableTivornExtractManager::EXTRACT_RESULT;

namespace {

// Loaded from the same string table the driver uses, so the expected "error:" entries follow the
// table's text.
const std::wstring WRONG_PASSWORD = LoadString(VRAX::PortableTivorn::IDS_WRONG_PASSWORD);
const std::wstring WRONG_PIN = LoadString(VRAX::PortableTivorn::IDS_WRONG_PIN);

// Keeps everything PasswordContainer builds apart from its key blocks, which are replaced by the
// given list in that order.
CContainerWriter WithKeys(std::vector<std::shared_ptr<IKeyBlockWriter>> keys) {
    CContainerWriter writer = PasswordContainer();
    writer.keyBlocks = std::move(keys);
    return writer;
}

// The default "secret" matches the P{L"secret", {}} answers in the cases.
std::shared_ptr<IKeyBlockWriter> PasswordKey(const std::wstring& password = L"secret") {
    return std::make_shared<CPasswordKeyBlockWriter>(password);
}
// Pair 0 is the one whose private key the fitting certificates hold; pair 1 fits nothing written
// by these helpers.
std::shared_ptr<IKeyBlockWriter> PublicKey(int pair = 0) {
    return std::make_shared<CPublicKeyKeyBlockWriter>(TestKeyPair(pair).publicDer);
}
const Bytes KEY_FILE_CONTENT = {'k', 'e', 'y', '-', 'f', 'i', 'l', 'e'};
// The block holds the MD5 of KEY_FILE_CONTENT, the same bytes UnlockFlows writes to key.bin.
std::shared_ptr<IKeyBlockWriter> FileHashKey() {
    return std::make_shared<CFileHashKeyBlockWriter>(Md5(KEY_FILE_CONTENT));
}
// All three factors are filled in, so the one helper serves every flags value. The cases pass 1 |
// 2 with a password and key-file answer, and 1 | 8 with a password and a fitting certificate.
std::shared_ptr<IKeyBlockWriter> MultiAuthKey(std::uint32_t flags) {
    CMultiAuthSecrets secrets;
    secrets.flags = flags;
    secrets.password = L"both";
    secrets.fileHash = Md5(KEY_FILE_CONTENT);
    secrets.publicKeyDer = TestKeyPair(0).publicDer;
    return std::make_shared<CMultiAuthKeyBlockWriter>(secrets);
}

} // namespace

// Every unlock path of the driver: which dialogs it shows, in which order, and how it ends.
TEST_F(DriverTest, UnlockFlows) {
    // Answers in the table name these files by the placeholders "KEYFILE" and "EMPTY", which the
    // loop swaps for these real paths.
    const std::string keyFile = dir.Write("key.bin", KEY_FILE_CONTENT);
    const std::wstring wideKeyFile = Wide(keyFile);
    const std::wstring emptyKeyFile = Wide(dir.Write("empty.bin", Bytes{}));
    using P = CScriptedDialogs::CPassword;
    using N = CScriptedDialogs::CPin;
    // passwords and pins are queued answers, where nullopt stands for a cancelled dialog; asked is
    // the expected log of dialogs, with prefixes such as "pin:", "error:" and "info:".
    struct CCase {
        const char* name;
        std::function<CContainerWriter()> container;
        std::vector<VRAX::CDeviceKey> keys;
        std::vector<std::optional<P>> passwords;
        std::vector<std::optional<N>> pins;
        Result result;
        std::vector<std::wstring> asked;
    };
    // me and mePin hold pair 0 and so fit PublicKey(); other and otherPin hold pair 1 and do not.
    const auto me = [] { return MakeDeviceKey(TestKeyPair(0).privateDer, L"山田"); };
    const auto mePin = [] { return MakeDeviceKey(TestKeyPair(0).privateDer, L"山田", L"1234"); };
    const auto other = [] { return MakeDeviceKey(TestKeyPair(1).privateDer, L"佐藤"); };
    const auto otherPin = [] { return MakeDeviceKey(TestKeyPair(1).privateDer, L"佐藤", L"9999"); };
    // As an example of reading a row, "wrong PIN" queues three answers. "0000" is refused with an
    // error, "123" only draws the four-digit hint, and "1234" unlocks, so the log is pin, error,
    // pin, info, pin.
    const std::vector<CCase> cases = {
        {"certificate without PIN unlocks silently",
         [] { return WithKeys({PublicKey()}); },
         {other(), me()},
         {},
         {},
         Result::EXTRACT_RESULT_DONE,
         {}},
        {"PIN dialog lists only the fitting certificates",
         [] { return WithKeys({PublicKey()}); },
         {otherPin(), mePin()},
         {},
         {N{0, L"1234"}},
         Result::EXTRACT_RESULT_DONE,
         {L"pin:山田"}},
        {"wrong PIN is reported and asked again",
         [] { return WithKeys({PublicKey()}); },
         {mePin()},
         {},
         {N{0, L"0000"}, N{0, L"123"}, N{0, L"1234"}},
         Result::EXTRACT_RESULT_DONE,
         {L"pin:山田", L"error:" + WRONG_PIN, L"pin:山田",
          L"info:" + LoadString(VRAX::PortableTivorn::IDS_PIN_FOUR_DIGITS) +
              LoadString(VRAX::PortableTivorn::IDS_PIN_FOUR_DIGITS_2),
          L"pin:山田"}},
        {"cancelled PIN leads to the password dialog",
         [] {
             // The certificate block comes before the password block, and cancelling the PIN
             // dialog falls back to asking for the password.
             return WithKeys({PublicKey(), PasswordKey()});
         },
         {mePin()},
         {P{L"secret", {}}},
         {std::nullopt},
         Result::EXTRACT_RESULT_DONE,
         {L"pin:山田", L"password"}},
        {"password and certificate container without certificates takes the password",
         [] {
             return WithKeys({PublicKey(), PasswordKey()});
         },
         {},
         {P{L"secret", {}}},
         {},
         Result::EXTRACT_RESULT_DONE,
         {L"password"}},
        {"wrong password is reported and asked again",
         [] { return WithKeys({PasswordKey()}); },
         {},
         {P{L"wrong", {}}, P{L"secret", {}}},
         {},
         Result::EXTRACT_RESULT_DONE,
         {L"password", L"error:" + WRONG_PASSWORD, L"password"}},
        {"nothing typed is a hint, not an attempt",
         [] { return WithKeys({PasswordKey()}); },
         {},
         {P{}, P{L"secret", {}}},
         {},
         Result::EXTRACT_RESULT_DONE,
         {L"password", L"info:" + LoadString(VRAX::PortableTivorn::IDS_NO_SECRET), L"password"}},
        {"cancelled password dialog leaves it locked",
         [] { return WithKeys({PasswordKey()}); },
         {},
         {std::nullopt},
         {},
         Result::EXTRACT_RESULT_NOT_UNLOCKED,
         {L"password"}},
        {"key file alone",
         [] { return WithKeys({FileHashKey()}); },
         {},
         {P{{}, L"KEYFILE"}},
         {},
         Result::EXTRACT_RESULT_DONE,
         {L"password"}},
        {"password and key file together open a multi-authentication block",
         [] {
             // The plain password block expects "other", so the answer "both" can open only the
             // multi-authentication block, and only together with the key file.
             return WithKeys({PasswordKey(L"other"), MultiAuthKey(1 | 2)});
         },
         {},
         {P{L"both", L"KEYFILE"}},
         {},
         Result::EXTRACT_RESULT_DONE,
         {L"password"}},
        {"password and key file: the key file alone opens its block",
         [] {
             // The password answer is wrong, but the key file matches its own block, so the run
             // still completes.
             return WithKeys({PasswordKey(), FileHashKey()});
         },
         {},
         {P{L"wrong", L"KEYFILE"}},
         {},
         Result::EXTRACT_RESULT_DONE,
         {L"password"}},
        {"password with a certificate in a multi-authentication block",
         [] {
             // The fitting certificate needs no PIN, so it joins the password without a dialog of
             // its own and the log holds only "password".
             return WithKeys({PasswordKey(L"other"), MultiAuthKey(1 | 8)});
         },
         {other(), me()},
         {P{L"both", {}}},
         {},
         Result::EXTRACT_RESULT_DONE,
         {L"password"}},
        {"missing key file is a hint",
         [] { return WithKeys({FileHashKey()}); },
         {},
         {P{{}, L"/nonexistent/key"}},
         {},
         Result::EXTRACT_RESULT_NOT_UNLOCKED,
         {L"password",
          L"info:" + LoadString(VRAX::PortableTivorn::IDS_KEY_FILE_EMPTY) +
              LoadString(VRAX::PortableTivorn::IDS_KEY_FILE_EMPTY_2),
          L"password"}},
        {"empty key file is a hint, not an attempt",
         [] { return WithKeys({FileHashKey()}); },
         {},
         {P{{}, L"EMPTY"}, P{{}, L"KEYFILE"}},
         {},
         Result::EXTRACT_RESULT_DONE,
         {L"password",
          L"info:" + LoadString(VRAX::PortableTivorn::IDS_KEY_FILE_EMPTY) +
              LoadString(VRAX::PortableTivorn::IDS_KEY_FILE_EMPTY_2),
          L"password"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the list each case, so certificates from an earlier row are never offered.
        keySource->keys.assign(c.keys.begin(), c.keys.end());
        CScriptedDialogs script;
        // p is a copy, so replacing the placeholders leaves the case table untouched.
        for (auto p : c.passwords) {
            if (p && p->keyFile == L"KEYFILE") {
                p->keyFile = wideKeyFile;
            } else if (p && p->keyFile == L"EMPTY") {
                p->keyFile = emptyKeyFile;
            }
            script.passwords.push_back(p);
        }
        script.pins.assign(c.pins.begin(), c.pins.end());
        // Each case gets its own output folder, numbered by its index in cases, so a b.bin from an
        // earlier row cannot satisfy this row's check.
        const std::string out = Folder(std::string("out-") + std::to_string(&c - cases.data()));
        settings.output.path = Wide(out);
        CVRAXPortableTivornExtractManager manager(&settings, core.Get(), Container(c.container()),
                                                  script);
        EXPECT_EQ(manager.Run(), c.result);
        EXPECT_EQ(script.Asked(), c.asked);
        // The file must exist exactly when the run reports DONE and be absent on every other
        // result.
        EXPECT_EQ(std::filesystem::exists(out + "/b.bin"), c.result == Result::EXTRACT_RESULT_DONE);
    }
}

// A certificate that fits but whose PIN is wrong or not given unlocks nothing: the content
// key it gave is dropped again, so the container cannot be extracted with it.
TEST_F(DriverTest, FittingCertificateWithoutItsPinLeavesTheContainerLocked) {
    // A single certificate that fits the container but carries the PIN 1234.
    keySource->keys.assign({MakeDeviceKey(TestKeyPair(0).privateDer, L"山田", L"1234")});
    // Two scripts: cancel the PIN dialog at once, or give a wrong PIN and then cancel.
    for (const auto& pins : {std::vector<std::optional<CScriptedDialogs::CPin>>{std::nullopt},
                             {CScriptedDialogs::CPin{0, L"0000"}, std::nullopt}}) {
        SCOPED_TRACE(pins.size());
        VRAX::PortableTivorn::CVRAXPortableTivornExtractParam param(&settings, core.Get());
        param.sourcePath = Container(WithKeys({PublicKey()}));
        std::wstring message;
        // 1 is the success value here; on failure the message is printed as UTF-8.
        ASSERT_EQ(param.Open(message), 1) << VRAXLibV3::utility::ToUtf8(message);
        CScriptedDialogs script;
        script.pins.assign(pins.begin(), pins.end());
        EXPECT_EQ(param.AuthenticateAutomatically(script),
                  VRAX::PortableTivorn::CVRAXPortableTivornExtractParam::AUTH_PIN_CANCELLED);
        VRAXLibV3::STL::CExtractor extractor;
        extractor.Create();
        // Extraction is refused, showing that the content key the certificate yielded was not kept
        // after the PIN failed.
        EXPECT_THROW(extractor.SetArchiveFile(param.archive), _VRAXV3_ERROR);
    }
}

// A memory mounted while the password dialog is open: a fitting certificate on it unlocks
// without the password (after its PIN when it has one); one that does not fit changes nothing.
TEST_F(DriverTest, MemoryMountedWhilePasswordDialogIsOpen) {
    using P = CScriptedDialogs::CPassword;
    struct CCase {
        const char* name;
        VRAX::CDeviceKey mounted;
        std::vector<std::optional<P>> passwords;
        std::vector<std::optional<CScriptedDialogs::CPin>> pins;
        std::vector<std::wstring> asked;
    };
    // Every case uses a container with a public-key block and a password block, and starts with no
    // certificates. The first two rows queue no password answer, so only the mounted certificate
    // can finish them; the third has to answer "secret".
    const std::vector<CCase> cases = {
        {"fitting certificate",
         MakeDeviceKey(TestKeyPair(0).privateDer, L"山田"),
         {},
         {},
         {L"password", L"unlocked"}},
        {"fitting certificate with PIN",
         MakeDeviceKey(TestKeyPair(0).privateDer, L"山田", L"1234"),
         {},
         {CScriptedDialogs::CPin{0, L"1234"}},
         {L"password", L"pin:山田", L"unlocked"}},
        {"certificate of someone else",
         MakeDeviceKey(TestKeyPair(1).privateDer, L"佐藤"),
         {P{L"secret", {}}},
         {},
         {L"password"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // With no certificate at the start, the password dialog is always shown first.
        keySource->keys.clear();
        CScriptedDialogs script;
        script.passwords.assign(c.passwords.begin(), c.passwords.end());
        script.pins.assign(c.pins.begin(), c.pins.end());
        // The script calls this when it simulates a device change. It appends the case's
        // certificate, which the driver then finds on its next look at the key source.
        script.deviceChange = [&] { keySource->keys.push_back(c.mounted); };
        const std::string out = Folder(std::string("mounted-") + std::to_string(&c - cases.data()));
        settings.output.path = Wide(out);
        CVRAXPortableTivornExtractManager manager(
            &settings, core.Get(), Container(WithKeys({PublicKey(), PasswordKey()})), script);
        EXPECT_EQ(manager.Run(), Result::EXTRACT_RESULT_DONE);
        EXPECT_EQ(script.Asked(), c.asked);
        EXPECT_TRUE(std::filesystem::exists(out + "/b.bin"));
    }
}

// Files that cannot be opened give their message and nothing else.
TEST_F(DriverTest, OpenFailuresShowTheirMessageOnly) {
    // Four ways to fail opening: random bytes, a folder with a container name, a container written
    // with version 3, and a path that does not exist.
    CContainerWriter otherVersion = PasswordContainer();
    otherVersion.version = 3;
    const std::wstring notContainer = Wide(dir.Write("n.qbox", Bytes(64, 'x')));
    const std::wstring folder = Wide(Folder("folder.qbox"));
    const std::wstring oldVersion = Container(otherVersion, "v.qbox");
    const std::wstring notFound = Wide(dir.Path() + "/missing.qbox");
    for (const auto& path : {notContainer, folder, oldVersion, notFound}) {
        CScriptedDialogs script;
        CVRAXPortableTivornExtractManager manager(&settings, core.Get(), path, script);
        EXPECT_EQ(manager.Run(), Result::EXTRACT_RESULT_OPEN_FAILED);
        // Exactly one dialog call is made, an error, and its text contains the path.
        ASSERT_EQ(script.calls.size(), 1u);
        ASSERT_EQ(script.errors.size(), 1u);
        EXPECT_NE(script.errors[0].find(path), std::wstring::npos) << script.errors[0];
    }
}

// Where each output location type puts the files.
TEST_F(DriverTest, OutputLocationTypes) {
    // XDG_DESKTOP_DIR points at a folder inside the test, so the desktop fallback is predictable;
    // the variable is unset at the end.
    const std::string desktop = Folder("desktop");
    ::setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
    const std::string specified = Folder("specified");
    const std::string asked = Folder("asked");
    const std::string source = Folder("source");
    struct CCase {
        const char* name;
        std::int32_t type;
        std::wstring path;
        // Queued answers for the folder dialog, where nullopt is a cancel.
        std::vector<std::optional<std::wstring>> folders;
        std::wstring expected; // empty: nothing extracted
        std::vector<std::wstring> asked;
    };
    const std::wstring noFolder = L"info:" + LoadString(VRAX::PortableTivorn::IDS_NO_FOLDER) +
                                  LoadString(VRAX::PortableTivorn::IDS_NO_FOLDER_2);
    // The rows use 1 with a given folder, 2 for asking, and 3 for the container's own folder; 7,
    // matching none of these, extracts nothing. The trailing slash in the first row is dropped
    // from the expected folder.
    const std::vector<CCase> cases = {
        {"specified folder", 1, Wide(specified) + L"/", {}, Wide(specified), {L"password"}},
        {"blank folder is the desktop", 1, L"", {}, Wide(desktop), {L"password"}},
        {"asked, missing folder asked again",
         2,
         L"",
         {Wide(dir.Path() + "/nope"), Wide(asked)},
         Wide(asked),
         {L"password", L"folder", noFolder, L"folder"}},
        {"asked, blank is the desktop", 2, L"", {L""}, Wide(desktop), {L"password", L"folder"}},
        {"asked, cancelled", 2, L"", {std::nullopt}, L"", {L"password", L"folder"}},
        {"beside the container", 3, L"", {}, Wide(source), {L"password"}},
        {"unknown type", 7, L"", {}, L"", {L"password"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The desktop is emptied each case, so files from an earlier row cannot pass this row's
        // check.
        std::filesystem::remove_all(desktop);
        std::filesystem::create_directories(desktop);
        settings.output.locationType = static_cast<VRAX::COutputSetting::OUTPUT_LOCATION>(c.type);
        settings.output.path = c.path;
        CScriptedDialogs script;
        script.passwords.push_back(CScriptedDialogs::CPassword{L"secret", {}});
        script.folders.assign(c.folders.begin(), c.folders.end());
        // The container is copied into "source", so "beside the container" has a known parent
        // folder.
        const std::wstring container = Wide(source + "/s.qbox");
        std::filesystem::copy_file(VRAXLibV3::utility::ToUtf8(Container(PasswordContainer())),
                                   VRAXLibV3::utility::ToUtf8(container),
                                   std::filesystem::copy_options::overwrite_existing);
        CVRAXPortableTivornExtractManager manager(&settings, core.Get(), container, script);
        const Result result = manager.Run();
        EXPECT_EQ(script.Asked(), c.asked);
        // An empty expected value stands for both a cancelled folder dialog and the unknown type,
        // and each ends as CANCELLED.
        if (c.expected.empty()) {
            EXPECT_EQ(result, Result::EXTRACT_RESULT_CANCELLED);
        } else {
            EXPECT_EQ(result, Result::EXTRACT_RESULT_DONE);
            EXPECT_EQ(manager.GetParam().outputFolder, c.expected);
            EXPECT_EQ(Read(VRAXLibV3::utility::ToUtf8(c.expected) + "/docs/a.txt"), "hello");
        }
    }
    ::unsetenv("XDG_DESKTOP_DIR");
}

TEST(DriverUtility, FoldersAndTexts) {
    using U = VRAX::PortableTivorn::CVRAXPortableTivornUIUtility;
    EXPECT_EQ(U::GetParentFolder(L"/a/b/c.qbox"), L"/a/b");
    EXPECT_EQ(U::GetParentFolder(L"/c.qbox"), L"/");
    // A bare name has no parent and gives an empty string, while the root keeps "/" as both parent
    // and trimmed form.
    EXPECT_EQ(U::GetParentFolder(L"c.qbox"), L"");
    EXPECT_EQ(U::RemoveTrailingSeparator(L"/x/"), L"/x");
    EXPECT_EQ(U::RemoveTrailingSeparator(L"/"), L"/");
    EXPECT_EQ(U::GetApplicationFolder(),
              VRAXLibV3::utility::FromUtf8(
                  std::filesystem::canonical("/proc/self/exe").parent_path().string()));
    const std::wstring bytes = LoadString(VRAX::PortableTivorn::IDS_BYTE_UNIT);
    // Below 1000 the size stays in bytes; from 1000 it moves to the next unit, dividing by 1024
    // and keeping three significant digits without rounding up. For example, 102399 / 1024 =
    // 99.999 gives "99.9". A value under one unit shows two digits and then a 0, so 1000 / 1024 =
    // 0.976 is written "0.970". ~0ull / 2^60 = 15.999 gives "15.9 EB".
    const std::vector<std::pair<std::uint64_t, std::wstring>> sizes = {
        {0, L"0 " + bytes},       {999, L"999 " + bytes}, {1000, L"0.970 KB"},
        {1024, L"1.00 KB"},       {5560, L"5.42 KB"},     {102399, L"99.9 KB"},
        {102400, L"100 KB"},      {1048575, L"0.990 MB"}, {1048576 * 12, L"12.0 MB"},
        {1ull << 62, L"4.00 EB"}, {~0ull, L"15.9 EB"},
    };
    for (const auto& [size, text] : sizes) {
        EXPECT_EQ(U::FormatSize(size), text) << size;
    }
}

// The desktop folder comes from the XDG user folders (a localised name on a Japanese desktop),
// with ~/Desktop and then the home folder as fall-backs.
TEST(DriverUtility, DesktopFolderFromUserDirs) {
    using U = VRAX::PortableTivorn::CVRAXPortableTivornUIUtility;
    // A fake home for the lookup. HOME is saved and restored around the test, and the two XDG
    // variables are unset so neither one overrides the user-dirs file written below.
    tivorn::test::CTempDir home;
    const std::string saved = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    ::setenv("HOME", home.Path().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DESKTOP_DIR");
    std::filesystem::create_directories(home.Path() + "/.config");
    std::filesystem::create_directories(home.Path() + "/デスクトップ");
    std::filesystem::create_directories(home.Path() + "/my \"desk\"");
    // $HOME is expanded, escaped quotes inside the value are unescaped, and a missing folder, a
    // relative value or an empty file all fall back to the home folder, since ~/Desktop does not
    // exist yet.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/x\"\nXDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n",
         home.Path() + "/デスクトップ"},
        {"XDG_DESKTOP_DIR=\"" + home.Path() + "/my \\\"desk\\\"\"\n", home.Path() + "/my \"desk\""},
        {"XDG_DESKTOP_DIR=\"$HOME/missing\"\n", home.Path()},
        {"XDG_DESKTOP_DIR=\"relative\"\n", home.Path()},
        {"", home.Path()},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        // The temporary stream truncates and rewrites the file for each case and is flushed when
        // it is destroyed at the end of the statement.
        std::ofstream(home.Path() + "/.config/user-dirs.dirs") << file;
        EXPECT_EQ(VRAXLibV3::utility::ToUtf8(U::GetDesktopFolder()), expected);
    }
    // Only once ~/Desktop exists does the fallback choose it; the file left from the last case is
    // empty.
    std::filesystem::create_directories(home.Path() + "/Desktop");
    EXPECT_EQ(VRAXLibV3::utility::ToUtf8(U::GetDesktopFolder()), home.Path() + "/Desktop");
    ::setenv("HOME", saved.c_str(), 1);
}
