/*
 * Tests of tivorn-cli's extract and settings commands, each run as a child process against the
 * built program. The fixture gives every test a temporary folder and points the program's settings
 * file, certificate and user key ID there through environment variables, which the child inherits.
 * It also writes a password container of three files, a right and a wrong password file and an
 * empty output folder. Runs without a terminal go through RunCli and check exit status, printed
 * text and the files left in out. Terminal runs go through CPtyRun, which waits for each prompt in
 * turn before typing the answer a user would give.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/cli/CliTestSupport.h"
#include "tests/keys/CTestCertificateWriter.h"
#include "tests/shell/DriverTestSupport.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/LibraryFixture.h"

using namespace tivorn::test;

namespace {

// Reads the whole file as bytes; a file that cannot be opened reads as an empty string, so
// Contents still yields a comparable value when a file was never extracted.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A container of three files at the top level ("new-<name>").
CContainerWriter ThreeFiles(std::shared_ptr<IKeyBlockWriter> key) {
    // Each item's content is "new-" plus its own name, e.g. "new-a.txt" of 9 bytes, so the three
    // items total 27 bytes, the figure the summary lines "(3 items, 27 バイト)" expect.
    CContainerWriter writer;
    writer.keyBlocks.push_back(std::move(key));
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) {
        CWriterItem item;
        item.name = name;
        const std::string text = "new-" + VRAXLibV3::utility::ToUtf8(name);
        item.content.assign(text.begin(), text.end());
        writer.items.push_back(item);
    }
    return writer;
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The library must be ready before any container is built below; the environment variables
        // set next are inherited by every child that RunCli and CPtyRun start.
        EnsureLibrary();
        // Settings and certificates of the tests' own, never the build folder's.
        ::setenv("TIVORN_SETTINGS_FILE", (dir.Path() + "/vraxtv.dat").c_str(), 1);
        ::setenv("TIVORN_KEY_FILE", (dir.Path() + "/none/key.dat").c_str(), 1);
        ::setenv("TIVORN_USER_KEY_ID_FILE", (dir.Path() + "/none/id").c_str(), 1);
        container = dir.Write("c.qbox", ThreeFiles(PasswordKey()).Build());
        // The right password file ends in a newline and still opens the container built with
        // "secret"; the wrong one has no newline, so the two files differ in more than the word.
        password = dir.Write("pw", Bytes{'s', 'e', 'c', 'r', 'e', 't', '\n'});
        wrong = dir.Write("wrong", Bytes{'w', 'r', 'o', 'n', 'g'});
        out = dir.Path() + "/out";
        std::filesystem::create_directories(out);
    }
    static std::shared_ptr<IKeyBlockWriter> PasswordKey() {
        return std::make_shared<CPasswordKeyBlockWriter>(L"secret");
    }
    // Puts "old" in each target file, so a later Contents shows per file whether a run overwrote
    // it or left it.
    void Prefill() {
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            std::ofstream(out + "/" + name) << "old";
        }
    }
    // One string for all three files, e.g. "old|new-b.txt|new-c.txt" when only a.txt was kept.
    std::string Contents() const {
        return Read(out + "/a.txt") + "|" + Read(out + "/b.txt") + "|" + Read(out + "/c.txt");
    }

    CTempDir dir;
    std::string container, password, wrong, out;
};

} // namespace

// Runs without a terminal: what they print, their exit status and what they leave on disk.
TEST_F(CliTest, NonInteractiveRuns) {
    // The key-file container is keyed by the MD5 of these 300 bytes, so --key-file with this file
    // is the only way to open it.
    const Bytes keyFileContent(300, 'k');
    const std::string keyFile = dir.Write("key.bin", keyFileContent);
    const std::string keyFileContainer = dir.Write(
        "k.qbox",
        ThreeFiles(std::make_shared<CFileHashKeyBlockWriter>(Md5(keyFileContent))).Build());
    const std::string privateKey = dir.Write("me.der", TestKeyPair(0).privateDer);
    const std::string certificateContainer = dir.Write(
        "p.qbox",
        ThreeFiles(std::make_shared<CPublicKeyKeyBlockWriter>(TestKeyPair(0).publicDer)).Build());
    CContainerWriter damagedWriter = ThreeFiles(PasswordKey());
    // Cutting the last 8 bytes leaves a file that still opens as a container but fails later,
    // reported as a decryption failure.
    damagedWriter.editBytes = [](Bytes& bytes) { bytes.resize(bytes.size() - 8); };
    const std::string damaged = dir.Write("d.qbox", damagedWriter.Build());
    const std::string notContainer = dir.Write("n.qbox", Bytes(64, 'n'));

    // One run: its arguments, whether out is prefilled with "old", the expected exit status, the
    // expected Contents, and texts that must each appear somewhere in the output.
    struct CCase {
        std::string arguments;
        bool prefill;
        int status;
        std::string contents; // after the run; empty: not checked
        std::vector<std::string> printed;
    };
    // Every case that extracts uses folder mode 1 with -o, so the files land directly in out,
    // where Contents looks for them.
    const std::string o = "--folder-mode 1 -o " + out + " ";
    // As these cases show, 0 is success, 3 a key or folder that had to be typed with no terminal
    // to type it on, 1 at least one container failing while the rest are still extracted, and 2 a
    // usage error. Prefilled files without --overwrite keep "old" and the run still ends with 0.
    const std::vector<CCase> cases = {
        {o + "--password-file " + password + " " + container,
         false,
         0,
         "new-a.txt|new-b.txt|new-c.txt",
         {}},
        {o + "--password-file " + wrong + " " + container,
         false,
         3,
         "",
         {"パスワードが違います", "パスワードを入力、またはファイルを指定してください"}},
        {o + container, false, 3, "", {"パスワードを入力、またはファイルを指定してください"}},
        {o + "--key-file " + keyFile + " " + keyFileContainer,
         false,
         0,
         "new-a.txt|new-b.txt|new-c.txt",
         {}},
        {o + "--private-key " + privateKey + " " + certificateContainer,
         false,
         0,
         "new-a.txt|new-b.txt|new-c.txt",
         {}},
        {o + "--password-file " + password + " " + container, true, 0, "old|old|old", {}},
        {o + "--overwrite none --password-file " + password + " " + container,
         true,
         0,
         "old|old|old",
         {}},
        {o + "--overwrite all --password-file " + password + " " + container,
         true,
         0,
         "new-a.txt|new-b.txt|new-c.txt",
         {}},
        {"-os " + o + "--password-file " + password + " " + container,
         false,
         3,
         "",
         {"フォルダーを指定してください"}},
        // Each container on its own: a bad or missing one is reported, the others extracted.
        {o + "--password-file " + password + " " + notContainer + " " + container,
         false,
         1,
         "new-a.txt|new-b.txt|new-c.txt",
         {"tivorn-cli: " + notContainer + ": Quelboxのファイルではありません\n\n" + notContainer}},
        {o + "--password-file " + password + " " + damaged + " " + dir.Path() + "/missing.qbox " +
             container,
         false,
         1,
         "new-a.txt|new-b.txt|new-c.txt",
         {"tivorn-cli: " + dir.Path() + "/missing.qbox: ", "復号化に失敗しました",
          "→ " + out + " (3 items, 27 バイト)"}},
        {o + "--password-file " + wrong + " " + container + " " + notContainer,
         false,
         1,
         "",
         {"パスワードが違います"}},
        {o + "--password-file " + password + " " + damaged, false, 1, "", {"復号化に失敗しました"}},
        {o + "--overwrite sometimes " + container,
         false,
         2,
         "",
         {"--overwrite: 'sometimes' is not ask, all or none"}},
        {"-o " + out, false, 2, "", {"no container named", "usage:"}},
        {"-d", false, 0, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Each case starts from an empty out, so files from an earlier case cannot make a later
        // one pass.
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        if (c.prefill) {
            Prefill();
        }
        // Standard input is /dev/null and the child has no controlling terminal, so every prompt
        // must fail instead of waiting.
        const CRun run = RunCli(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.out;
        if (!c.contents.empty()) {
            EXPECT_EQ(Contents(), c.contents);
        }
        for (const auto& text : c.printed) {
            EXPECT_NE(run.out.find(text), std::string::npos) << run.out;
        }
        // Without a terminal on stderr no progress is drawn.
        EXPECT_EQ(run.out.find("\x1b["), std::string::npos) << run.out;
    }
}

// The settings command changes the settings file given for the test; the extraction then
// follows them (beside the container) and --folder-mode overrides them for one run.
TEST_F(CliTest, SettingsCommandAndOverrides) {
    // An accepted value exits with 0 and an out-of-range value with 2; the next run then shows
    // that only the accepted 3 was stored.
    EXPECT_EQ(RunCli("settings LocationType 3").status, 0);
    EXPECT_EQ(RunCli("settings LocationType 9").status, 2);
    const CRun shown = RunCli("settings");
    EXPECT_EQ(shown.status, 0);
    EXPECT_NE(shown.out.find("LocationType 3 (元ファイルと同じフォルダー)"), std::string::npos)
        << shown.out;
    // The settings' location is the desktop program's; tivorn-cli extracts into the current
    // folder, and -q leaves out the summary.
    const CRun here = RunCli("--folder-mode 2 --password-file " + password + " " + container,
                             "cd " + out + " &&");
    // Run from inside out with folder mode 2, the container c.qbox is extracted into a folder
    // named after it without its extension, hence "./c" in the exact summary line.
    EXPECT_EQ(here.status, 0) << here.out;
    EXPECT_EQ(Read(out + "/c/b.txt"), "new-b.txt");
    EXPECT_EQ(here.out, "→ ./c (3 items, 27 バイト)\n");
    // Extracting over the previous run's files in ./c with -q prints nothing at all, not even the
    // summary.
    EXPECT_EQ(RunCli("-q --folder-mode 2 --overwrite all --password-file " + password + " " +
                         container,
                     "cd " + out + " &&")
                  .out,
              "");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/vraxtv.dat"));

    // With a settings password nothing changes without a terminal to type it on.
    {
        // Turns on a settings password by writing the settings file through the core; the block
        // scope releases the core before the CLI runs against the same file.
        VRAX::PortableTivorn::CCorePaths paths;
        paths.settingFile = VRAXLibV3::utility::FromUtf8(dir.Path() + "/vraxtv.dat");
        ::utility::CObjectRelease<VRAX::PortableTivorn::CCoreImpl*> core(
            VRAX::PortableTivorn::CCoreImpl::Create(paths));
        core->LoadSetting(0);
        VRAX::PortableTivorn::CSetting setting = core->GetSetting();
        setting.password.SetUsePassword(1);
        setting.password.SetPassword(secure::STL::wstring(L"guard"));
        core->ApplySetting(setting);
    }
    // Changing a guarded setting needs the password, which cannot be typed here, so the run ends
    // with 3 and the stored LocationType stays 3.
    const CRun guarded = RunCli("settings LocationType 1");
    EXPECT_EQ(guarded.status, 3);
    EXPECT_NE(guarded.out.find("パスワードを入力してください"), std::string::npos) << guarded.out;
    EXPECT_NE(RunCli("settings").out.find("LocationType 3"), std::string::npos);
}

// A settings file that cannot be read is a question at start-up; without a terminal it is not
// answered, so nothing is extracted and the file stays.
TEST_F(CliTest, UnreadableSettingsWithoutTerminal) {
    // Content the program cannot parse as settings; the run must stop at that question before
    // extracting anything and must not rewrite the file.
    std::ofstream(dir.Path() + "/vraxtv.dat") << "damaged";
    const CRun run = RunCli("-o " + out + " --password-file " + password + " " + container);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.out.find("設定ファイルを読み込めません。"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(out));
    EXPECT_EQ(Read(dir.Path() + "/vraxtv.dat"), "damaged");
}

TEST_F(CliTest, TerminalPromptsAndProgress) {
    // With every file prefilled, each of the three extractions meets an existing file, so the run
    // has to ask.
    Prefill();
    CPtyRun run({"--folder-mode", "1", "-o", out, container});
    ASSERT_TRUE(run.WaitFor("パスワード: ")) << run.output;
    run.Type("secret\n");
    ASSERT_TRUE(run.WaitFor("既に’a.txt’ファイルが存在します")) << run.output;
    ASSERT_TRUE(run.WaitFor("キャンセル(C): ")) << run.output;
    // "n" keeps a.txt as "old"; WaitFor has already moved past the first question, so the next
    // wait needs a new question, this one for b.txt.
    run.Type("n\n");
    ASSERT_TRUE(run.WaitFor("既に’b.txt’ファイルが存在します")) << run.output;
    ASSERT_TRUE(run.WaitFor("キャンセル(C): ")) << run.output;
    // "a" overwrites b.txt and also c.txt, which is never asked about, giving
    // "old|new-b.txt|new-c.txt".
    run.Type("a\n");
    EXPECT_EQ(run.Finish(), 0) << run.output;
    EXPECT_EQ(run.output.find("パスワード: secret"), std::string::npos)
        << "the password was echoed";
    // No key-file question for a container that only a password opens.
    EXPECT_EQ(run.output.find("ファイル ("), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("→ " + out + " (3 items"), std::string::npos) << run.output;
    EXPECT_EQ(Contents(), "old|new-b.txt|new-c.txt");
}

TEST_F(CliTest, TerminalInterruptCancels) {
    // At the password prompt, and at an overwrite question (the engine is cancelled).
    {
        CPtyRun run({"-o", out, container});
        ASSERT_TRUE(run.WaitFor("パスワード: ")) << run.output;
        // Ctrl-C at the password prompt ends the run with status 130 before anything is written.
        run.Type("\x03"); // Ctrl-C
        EXPECT_EQ(run.Finish(), 130) << run.output;
        EXPECT_FALSE(std::filesystem::exists(out + "/a.txt"));
    }
    Prefill();
    // Here the password comes from a file, so the first prompt is the overwrite question for a
    // prefilled file; interrupting it leaves all three files "old".
    CPtyRun run({"--folder-mode", "1", "-o", out, "--password-file", password, container});
    ASSERT_TRUE(run.WaitFor("キャンセル(C): ")) << run.output;
    run.Type("\x03");
    EXPECT_EQ(run.Finish(), 130) << run.output;
    EXPECT_NE(run.output.find("作業を中断しました"), std::string::npos) << run.output;
    EXPECT_EQ(Contents(), "old|old|old");
}

// This PC's certificate with a PIN: listed as "このPC - name", a wrong PIN is reported and
// asked again, the right one unlocks without any password.
TEST_F(CliTest, TerminalPinPrompt) {
    // A 16-byte user key ID in the fixture's none/id file; the certificate below is written under
    // the SHA-256 of these bytes, so the program finds it for this ID.
    const secure::STL::bytes id(16, 0x5A);
    std::filesystem::create_directories(dir.Path() + "/none");
    std::ofstream(dir.Path() + "/none/id", std::ios::binary)
        .write(reinterpret_cast<const char*>(id.data()), static_cast<std::streamsize>(id.size()));
    CTestCertificate certificate;
    certificate.SetKeys(TestKeyPair(0).publicDer, TestKeyPair(0).privateDer);
    certificate.SetPin(L"1234");
    certificate.Write(VRAXLibV3::utility::FromUtf8(dir.Path() + "/none/key.dat"),
                      Sha256(id.data(), id.size()));
    const std::string locked = dir.Write(
        "p.qbox",
        ThreeFiles(std::make_shared<CPublicKeyKeyBlockWriter>(TestKeyPair(0).publicDer)).Build());

    CPtyRun run({"--folder-mode", "1", "-o", out, locked});
    // The certificate is offered by name before its PIN is asked; a wrong PIN is reported and
    // asked again, and the right one opens the container with no password prompt.
    ASSERT_TRUE(run.WaitFor("このPC - 山田 太郎")) << run.output;
    ASSERT_TRUE(run.WaitFor("暗証番号: ")) << run.output;
    run.Type("0000\n");
    ASSERT_TRUE(run.WaitFor("暗証番号が違います")) << run.output;
    ASSERT_TRUE(run.WaitFor("暗証番号: ")) << run.output;
    run.Type("1234\n");
    EXPECT_EQ(run.Finish(), 0) << run.output;
    EXPECT_EQ(run.output.find("暗証番号: 1234"), std::string::npos) << "the PIN was echoed";
    EXPECT_EQ(run.output.find("パスワード: "), std::string::npos);
    EXPECT_EQ(Contents(), "new-a.txt|new-b.txt|new-c.txt");
}
