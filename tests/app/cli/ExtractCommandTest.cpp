#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "tests/app/cli/CliTestSupport.h"
#include "tests/app/keys/CTestCertificateWriter.h"
#include "tests/app/shell/DriverTestSupport.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/LanguageSupport.h"
#include "tests/support/LibraryFixture.h"

using namespace tivorn::test;

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A container of three files at the top level ("new-<name>").
CContainerWriter ThreeFiles(std::shared_ptr<IKeyBlockWriter> key) {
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

// Opens fifo for writing once a reader has it open (bounded): the writer that never writes.
// -1 when no reader came.
int OpenSilentWriter(const std::string& fifo) {
    int writer = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(CLI_WAIT_SECONDS);
    while ((writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
           errno == ENXIO && std::chrono::steady_clock::now() < end) {
        ::usleep(10000);
    }
    return writer;
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureLibrary();
        UseOwnFiles(dir.Path());
        container = dir.Write("c.qbox", ThreeFiles(PasswordKey()).Build());
        password = dir.Write("pw", Bytes{'s', 'e', 'c', 'r', 'e', 't', '\n'});
        wrong = dir.Write("wrong", Bytes{'w', 'r', 'o', 'n', 'g'});
        out = dir.Path() + "/out";
        std::filesystem::create_directories(out);
    }
    static std::shared_ptr<IKeyBlockWriter> PasswordKey() {
        return std::make_shared<CPasswordKeyBlockWriter>(L"secret");
    }
    void Prefill() {
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            std::ofstream(out + "/" + name) << "old";
        }
    }
    std::string Contents() const {
        return Read(out + "/a.txt") + "|" + Read(out + "/b.txt") + "|" + Read(out + "/c.txt");
    }

    CTempDir dir;
    std::string container, password, wrong, out;
};

} // namespace

// Runs without a terminal: what they print, their exit status and what they leave on disk.
TEST_F(CliTest, NonInteractiveRuns) {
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
    damagedWriter.editBytes = [](Bytes& bytes) { bytes.resize(bytes.size() - 8); };
    const std::string damaged = dir.Write("d.qbox", damagedWriter.Build());
    const std::string notContainer = dir.Write("n.qbox", Bytes(64, 'n'));

    struct CCase {
        std::string arguments;
        bool prefill;
        int status;
        std::string contents; // after the run; empty: not checked
        std::vector<std::string> printed;
    };
    const std::string o = "--folder-mode 1 -o " + out + " ";
    const std::vector<CCase> cases = {
        {o + "--password-file " + password + " " + container,
         false,
         0,
         "new-a.txt|new-b.txt|new-c.txt",
         {}},
        {o + "--password-file " + wrong + " " + container, false, 3, "", {"パスワードが違います"}},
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
         {"→ " + out + ": 0 written, 3 kept (0 B)"}},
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
         // One line: the path is not repeated after the message.
         {"tivorn-cli: " + notContainer + ": Quelboxのファイルではありません\n→"}},
        {o + "--password-file " + password + " " + damaged + " " + dir.Path() + "/missing.qbox " +
             container,
         false,
         1,
         "new-a.txt|new-b.txt|new-c.txt",
         {"tivorn-cli: " + dir.Path() + "/missing.qbox: ",
          // The damaged container's last body lies past its end: that file is named and the
          // two before it are written (and kept by the next container).
          "tivorn-cli: " + damaged + ": c.txt: ファイルの解析に失敗しました\n",
          "→ " + out + ": 2 written, 1 damaged (18 B)", "→ " + out + ": 1 written, 2 kept (9 B)"}},
        {o + "--password-file " + wrong + " " + container + " " + notContainer,
         false,
         1,
         "",
         {"パスワードが違います"}},
        {o + "--password-file " + password + " " + damaged,
         false,
         1,
         "",
         {"c.txt: ファイルの解析に失敗しました", "2 written, 1 damaged"}},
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
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        if (c.prefill) {
            Prefill();
        }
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

// Host paths are bytes: names that are not UTF-8 or that begin with "-" reach the file system
// exactly as given, as containers, output folders, parent folders and key files.
TEST_F(CliTest, HostPathsKeepTheirBytes) {
    const auto quoted = [](const std::string& path) { return "'" + path + "'"; };
    const Bytes keyFileContent(300, 'k');
    const Bytes keyContainer =
        ThreeFiles(std::make_shared<CFileHashKeyBlockWriter>(Md5(keyFileContent))).Build();
    const Bytes passwordContainer = ThreeFiles(PasswordKey()).Build();
    std::filesystem::create_directories(dir.Path() + "/p\xfe");
    // box/ln leads into another folder: "box/ln/.." is that folder, not box. The decoys in box
    // are what a path tidied by its text would open.
    std::filesystem::create_directories(dir.Path() + "/elsewhere/real");
    std::filesystem::create_directories(dir.Path() + "/box");
    std::filesystem::create_directory_symlink("../elsewhere/real", dir.Path() + "/box/ln");
    dir.Write("box/k.qbox", Bytes{'n', 'o'});
    dir.Write("box/key.bin", Bytes(300, 'x'));
    struct CCase {
        const char* name;
        std::string container;   // relative to the test folder, written before the run
        std::string switches;    // before the container
        std::string extractedTo; // relative to the test folder
    };
    const std::vector<CCase> cases = {
        {"invalid byte in the output folder", "c.qbox", "-o " + quoted("out\xffx"), "out\xffx"},
        {"Latin-1 container name", "c\xe9.qbox", "--folder-mode 2 -o o1", "o1/c\xe9"},
        {"invalid byte in a parent folder", "p\xfe/c.qbox", "-o o2", "o2"},
        {"key file with an invalid byte", "k.qbox",
         "--key-file " + quoted("key\xff.bin") + " -o o3", "o3"},
        {"container and folder beginning with -", "-x.qbox", "-o -y --folder-mode 2 --", "-y/-x"},
        {"a file named - after --", "./-", "-o o4 --", "o4"},
        {"a file named - given as ./-", "./-", "-o o5", "o5"},
        {"a symbolic link and .. in the container, folder and key file", "box/ln/../k.qbox",
         "--key-file box/ln/../key.bin -o box/ln/../o6", "elsewhere/o6"},
    };
    dir.Write("key\xff.bin", keyFileContent);
    dir.Write("elsewhere/key.bin", keyFileContent);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write(c.container, c.container.ends_with("k.qbox") ? keyContainer : passwordContainer);
        const CRun run = RunCli("--folder-mode 1 --password-file " + password + " " + c.switches +
                                    " " + quoted(c.container),
                                "cd " + quoted(dir.Path()) + " &&");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(Read(dir.Path() + "/" + c.extractedTo + "/b.txt"), "new-b.txt") << run.out;
        // Never a U+FFFD twin of the folder.
        EXPECT_EQ(run.out.find("\xef\xbf\xbd"), std::string::npos) << run.out;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/out\xef\xbf\xbdx"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/box/o6"));
    // Switches are this run's only: nothing was written into the settings.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/vraxtv.dat"));
    // The summary shows the byte escaped.
    const CRun shown = RunCli("--overwrite all --folder-mode 1 --password-file " + password +
                                  " -o " + quoted("out\xffx") + " c.qbox",
                              "cd " + quoted(dir.Path()) + " &&");
    EXPECT_NE(shown.out.find("→ ./out\\xffx: 3 written (27 B)"), std::string::npos) << shown.out;
}

// Each run reads the container through one descriptor, from the first check to the last item:
// extracting, testing, listing and --info open it once.
TEST_F(CliTest, ContainerOpenedOnce) {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed";
    }
    const std::string trace = dir.Path() + "/trace";
    const std::vector<std::string> runs = {
        "--folder-mode 1 -o " + out + " --password-file " + password,
        "-t --password-file " + password,
        "-l --password-file " + password,
        "--info",
    };
    for (const auto& switches : runs) {
        SCOPED_TRACE(switches);
        // LeakSanitizer cannot run under ptrace; the other tests check for leaks.
        const CRun run = RunShell(Bounded("env ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e "
                                          "trace=open,openat,openat2 -o " +
                                          trace + " " + std::string(TIVORN_CLI_PATH) + " " +
                                          switches + " " + container + " </dev/null 2>&1"),
                                  switches);
        EXPECT_EQ(run.status, 0) << run.out;
        std::istringstream lines(Read(trace));
        int opens = 0;
        for (std::string line; std::getline(lines, line);) {
            opens += line.find('"' + container + '"') != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(opens, 1) << Read(trace);
    }
}

// The settings command changes the settings file given for the test; the extraction then
// follows them (beside the container) and --folder-mode overrides them for one run.
TEST_F(CliTest, SettingsCommandAndOverrides) {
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
    EXPECT_EQ(here.status, 0) << here.out;
    EXPECT_EQ(Read(out + "/c/b.txt"), "new-b.txt");
    EXPECT_EQ(here.out, "→ ./c: 3 written (27 B)\n");
    EXPECT_EQ(
        RunCli("-q --folder-mode 2 --overwrite all --password-file " + password + " " + container,
               "cd " + out + " &&")
            .out,
        "");
    EXPECT_TRUE(std::filesystem::exists(dir.Path() + "/vraxtv.dat"));

    // With a settings password nothing changes without a terminal to type it on.
    {
        VRAX::PortableTivorn::CCorePaths paths;
        paths.settingFile = VRAXLibV3::utility::FromUtf8(dir.Path() + "/vraxtv.dat");
        ::utility::CObjectRelease<VRAX::PortableTivorn::CCoreImpl*> core(
            VRAX::PortableTivorn::CCoreImpl::Create(paths));
        core->LoadSetting(0);
        VRAX::PortableTivorn::CSetting setting = core->GetSetting();
        setting.password.SetUsePassword(VRAX::SETTING_ON);
        setting.password.SetPassword(secure::STL::wstring(L"guard"));
        core->ApplySetting(setting);
    }
    const CRun guarded = RunCli("settings LocationType 1");
    EXPECT_EQ(guarded.status, 3);
    EXPECT_NE(guarded.out.find("パスワードを入力してください"), std::string::npos) << guarded.out;
    EXPECT_NE(RunCli("settings").out.find("LocationType 3"), std::string::npos);
}

// Under settings that ask only about newer files, "--overwrite none" still keeps older ones;
// "ask" without a terminal keeps the newer-only rule and replaces them.
TEST_F(CliTest, OverwriteNoneKeepsOlderFilesUnderNewerOnlySettings) {
    ASSERT_EQ(RunCli("settings NotAskOverwriteNewDate 1").status, 0);
    for (const auto& [overwrite, contents] :
         {std::pair<std::string, std::string>{"none", "old|old|old"},
          {"ask", "new-a.txt|new-b.txt|new-c.txt"}}) {
        SCOPED_TRACE(overwrite);
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        Prefill();
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            std::filesystem::last_write_time(out + "/" + name,
                                             std::filesystem::file_time_type::clock::now() -
                                                 std::chrono::hours(24 * 365 * 40));
        }
        const CRun run = RunCli("--folder-mode 1 -o " + out + " --overwrite " + overwrite +
                                " --password-file " + password + " " + container);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(Contents(), contents);
    }
}

// A settings file that cannot be read is a question at start-up; without a terminal it is not
// answered, so nothing is extracted and the file stays.
TEST_F(CliTest, UnreadableSettingsWithoutTerminal) {
    std::ofstream(dir.Path() + "/vraxtv.dat") << "damaged";
    const CRun run = RunCli("-o " + out + " --password-file " + password + " " + container);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.out.find("設定ファイルを読み込めません。"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(out));
    EXPECT_EQ(Read(dir.Path() + "/vraxtv.dat"), "damaged");
}

TEST_F(CliTest, TerminalPromptsAndProgress) {
    Prefill();
    CPtyRun run({"--folder-mode", "1", "-o", out, container});
    ASSERT_TRUE(run.WaitFor("パスワード: ")) << run.output;
    run.Type("secret\n");
    ASSERT_TRUE(run.WaitFor("既に’a.txt’ファイルが存在します")) << run.output;
    ASSERT_TRUE(run.WaitFor("キャンセル(C): ")) << run.output;
    run.Type("n\n");
    ASSERT_TRUE(run.WaitFor("既に’b.txt’ファイルが存在します")) << run.output;
    ASSERT_TRUE(run.WaitFor("キャンセル(C): ")) << run.output;
    run.Type("a\n");
    EXPECT_EQ(run.Finish(), 0) << run.output;
    EXPECT_EQ(run.output.find("パスワード: secret"), std::string::npos)
        << "the password was echoed";
    // No key-file question for a container that only a password opens.
    EXPECT_EQ(run.output.find("ファイル ("), std::string::npos) << run.output;
    // The summary counts what was written: a.txt was kept.
    EXPECT_NE(run.output.find("→ " + out + ": 2 written, 1 kept"), std::string::npos) << run.output;
    EXPECT_EQ(Contents(), "old|new-b.txt|new-c.txt");
}

// Ctrl-Z at the password prompt gives the terminal its echo back while the program is
// stopped; when it goes on, echo is off again and the prompt is drawn anew, so the password
// typed then never shows. The overwrite question is drawn anew too.
TEST_F(CliTest, StopAndContinueAtThePasswordPrompt) {
    // A foreground job of its terminal, as a shell starts it: Ctrl-Z stops it.
    CPtyRun run({"--folder-mode", "1", "-o", out, container}, 80, "", "", false, true);
    run.Go();
    ASSERT_TRUE(run.WaitFor("パスワード: ")) << run.output;
    EXPECT_FALSE(run.EchoOn());
    run.Type("\x1a"); // Ctrl-Z
    ASSERT_TRUE(run.WaitStopped()) << run.output;
    EXPECT_TRUE(run.EchoOn()) << "stopped with echo off";
    run.Continue(0);                                        // fg
    ASSERT_TRUE(run.WaitFor("パスワード: ")) << run.output; // drawn again
    EXPECT_FALSE(run.EchoOn()) << "echo still on after the program went on";
    run.Type("secret\n");
    EXPECT_EQ(run.Finish(), 0) << run.output;
    EXPECT_EQ(run.output.find("secret"), std::string::npos) << run.output;
    EXPECT_EQ(Contents(), "new-a.txt|new-b.txt|new-c.txt");

    Prefill();
    CPtyRun question({"--folder-mode", "1", "-o", out, "--password-file", password, container}, 80,
                     "", "", false, true);
    question.Go();
    ASSERT_TRUE(question.WaitFor("キャンセル(C): ")) << question.output;
    question.Type("\x1a");
    ASSERT_TRUE(question.WaitStopped()) << question.output;
    question.Continue(0);
    ASSERT_TRUE(question.WaitFor("キャンセル(C): ")) << "not drawn again: " << question.output;
    question.Type("A\n");
    EXPECT_EQ(question.Finish(), 0) << question.output;
    EXPECT_EQ(Contents(), "new-a.txt|new-b.txt|new-c.txt");
}

// Started with & from an interactive shell, the program waits for the terminal before it
// reads the terminal's modes; brought back with fg it gets the modes the shell gives a
// foreground job (not the shell's own line-editing ones), so Enter ends the password.
TEST_F(CliTest, StartedInTheBackgroundThenBroughtForward) {
    if (::access("/bin/bash", X_OK) != 0) {
        GTEST_SKIP() << "bash is not installed";
    }
    CPtyRun shell{CPtyRun::CInteractiveShell{}};
    // set -b: the shell reports the job's stop at once, not at its next prompt.
    shell.Type("set -b; PS1='ready$ '\n");
    ASSERT_TRUE(shell.WaitFor("ready$ ")) << shell.output;
    shell.Type(std::string(TIVORN_CLI_PATH) + " --folder-mode 1 -o " + out + " " + container +
               " &\n");
    ASSERT_TRUE(shell.WaitFor("Stopped")) << shell.output;
    shell.Type("fg\n");
    ASSERT_TRUE(shell.WaitFor("パスワード: ")) << shell.output;
    shell.Type("secret\r"); // Enter, as a terminal sends it
    shell.Type("echo \"status=$?\"; exit\n");
    ASSERT_TRUE(shell.WaitFor("status=0")) << shell.output;
    EXPECT_EQ(shell.Finish(), 0) << shell.output;
    EXPECT_EQ(Contents(), "new-a.txt|new-b.txt|new-c.txt");
}

// On a terminal, --batch asks nothing and a wrong secret from a file is the answer: the run
// ends with status 3 instead of waiting at a prompt.
TEST_F(CliTest, BatchAndSuppliedSecretsNeverPrompt) {
    for (const auto& arguments :
         {std::vector<std::string>{"--batch", "--folder-mode", "1", "-o", out, container},
          std::vector<std::string>{"--password-file", wrong, "--folder-mode", "1", "-o", out,
                                   container}}) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        CPtyRun run(arguments);
        EXPECT_EQ(run.Finish(), 3) << run.output;
        EXPECT_EQ(run.output.find("パスワード: "), std::string::npos) << run.output;
        EXPECT_TRUE(std::filesystem::is_empty(out));
    }
}

TEST_F(CliTest, TerminalInterruptCancels) {
    // At the password prompt, and at an overwrite question (the engine is cancelled).
    {
        CPtyRun run({"-o", out, container});
        ASSERT_TRUE(run.WaitFor("パスワード: ")) << run.output;
        run.Type("\x03"); // Ctrl-C
        EXPECT_EQ(run.Finish(), 130) << run.output;
        EXPECT_EQ(run.KilledBy(), SIGINT) << "exited instead of ending by the signal";
        EXPECT_FALSE(std::filesystem::exists(out + "/a.txt"));
    }
    Prefill();
    CPtyRun run({"--folder-mode", "1", "-o", out, "--password-file", password, container});
    ASSERT_TRUE(run.WaitFor("キャンセル(C): ")) << run.output;
    run.Type("\x03");
    EXPECT_EQ(run.Finish(), 130) << run.output;
    EXPECT_EQ(run.KilledBy(), SIGINT) << "exited instead of ending by the signal";
    EXPECT_NE(run.output.find("作業を中断しました"), std::string::npos) << run.output;
    EXPECT_EQ(Contents(), "old|old|old");
}

// Under an English locale every text of a run is English: the prompts, the overwrite question
// and its letters, the messages and the settings listing. Under a Japanese locale the texts
// are the source ones.
TEST_F(CliTest, TextsFollowTheLocale) {
    const auto english = [](const std::string& output) {
        return !HasJapanese(VRAXLibV3::utility::FromUtf8(output));
    };
    {
        CScopedEnvironment locale("LC_ALL", "en_US.UTF-8");
        Prefill();
        CPtyRun run({"--folder-mode", "1", "-o", out, container});
        ASSERT_TRUE(run.WaitFor("Password: ")) << run.output;
        run.Type("secret\n");
        ASSERT_TRUE(run.WaitFor("The file \u2018a.txt\u2019 already exists")) << run.output;
        ASSERT_TRUE(run.WaitFor("[c]ancel: ")) << run.output;
        run.Type("n\n");
        ASSERT_TRUE(run.WaitFor("[c]ancel: ")) << run.output;
        run.Type("a\n");
        EXPECT_EQ(run.Finish(), 0) << run.output;
        EXPECT_TRUE(english(run.output)) << run.output;
        EXPECT_EQ(Contents(), "old|new-b.txt|new-c.txt");

        const CRun refused = RunCli("-o " + out + " --password-file " + wrong + " " + container);
        EXPECT_EQ(refused.status, 3);
        EXPECT_NE(refused.out.find(": Wrong password"), std::string::npos) << refused.out;
        const CRun settings = RunCli("settings");
        EXPECT_NE(settings.out.find("(This folder)"), std::string::npos) << settings.out;
        for (const CRun& run : {refused, settings, RunCli("--help")}) {
            EXPECT_TRUE(english(run.out)) << run.out;
        }
    }
    // The JSON listing and the exit status are the same in every language.
    const auto listing = [&] {
        return RunShell(Bounded(std::string(TIVORN_CLI_PATH) + " -l --json --password-file " +
                                password + " " + container + " " + wrong) +
                            " </dev/null 2>/dev/null",
                        "-l --json");
    };
    std::string json;
    {
        CScopedEnvironment locale("LC_ALL", "en_US.UTF-8");
        json = listing().out;
    }
    // --help: Japanese under a Japanese locale, with every switch the English text names.
    const auto switches = [](const std::string& text) {
        std::set<std::string> found;
        for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at)) {
            const std::size_t end =
                text.find_first_not_of("-abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ", at);
            const std::string word = text.substr(at, end - at);
            const bool starts =
                at == 0 || std::string(" \n[(|").find(text[at - 1]) != std::string::npos;
            if (starts && word.size() > 1 &&
                std::isalpha(static_cast<unsigned char>(word.back()))) {
                found.insert(word);
            }
            at = end;
        }
        return found;
    };
    std::string englishHelp;
    {
        CScopedEnvironment locale("LC_ALL", "C");
        englishHelp = RunCli("--help").out;
        EXPECT_EQ(englishHelp.rfind("usage: tivorn-cli", 0), 0U) << englishHelp;
    }
    {
        CScopedEnvironment locale("LC_ALL", "ja_JP.UTF-8");
        const std::string help = RunCli("--help").out;
        EXPECT_EQ(help.rfind("使い方: tivorn-cli", 0), 0U) << help;
        EXPECT_EQ(switches(help), switches(englishHelp));
    }
    for (const char* japanese : {"ja_JP.UTF-8", "C"}) {
        CScopedEnvironment locale("LC_ALL", japanese);
        const CRun refused = RunCli("-o " + out + " --password-file " + wrong + " " + container);
        EXPECT_EQ(refused.status, 3);
        EXPECT_NE(refused.out.find(": パスワードが違います"), std::string::npos) << refused.out;
        const CRun list = listing();
        EXPECT_EQ(list.status, 1);
        EXPECT_EQ(list.out, json);
    }
}

// This PC's certificate with a PIN: listed as "このPC - name", a wrong PIN is reported and
// asked again, the right one unlocks without any password.
TEST_F(CliTest, TerminalPinPrompt) {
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

// The switch rules: unknown switches name themselves, --opt=value, the password from standard
// input, missing secret files, -o made with its parents, settings errors naming what was wrong.
TEST_F(CliTest, SwitchRules) {
    const std::string blocker = dir.Write("plain-file", Bytes{'x'});
    const std::string dashed = dir.Path() + "/-dash.qbox";
    std::filesystem::copy_file(container, dashed);
    struct CCase {
        std::string arguments;
        std::string input; // shell redirection of standard input
        int status;
        std::string extracted; // a file that must exist afterwards (empty: none checked)
        std::vector<std::string> printed;
    };
    const std::string pw = " --password-file " + password + " ";
    const std::vector<CCase> cases = {
        {"-y " + container, "", 2, "", {"tivorn-cli: unknown option '-y'"}},
        {"-o7s " + container, "", 2, "", {"tivorn-cli: unknown option '-o7s'"}},
        {"--jobs=2 " + container, "", 2, "", {"tivorn-cli: unknown option '--jobs'"}},
        {"--folder-mode=9 " + container, "", 2, "", {"--folder-mode: '9' is not 1, 2 or 3"}},
        {container + " -o", "", 2, "", {"-o: a folder is missing"}},
        {container + " --password-file", "", 2, "", {"--password-file: a value is missing"}},
        {"--password-file=" + password + " --folder-mode=1 --overwrite=all -o " + out + " " +
             container,
         "",
         0,
         out + "/a.txt",
         {}},
        {"--password-file - --folder-mode 1 -o " + out + " " + container,
         "<" + password,
         0,
         out + "/b.txt",
         {}},
        {"--key-file " + dir.Path() + "/nokey" + pw + container,
         "",
         2,
         "",
         {"tivorn-cli: " + dir.Path() + "/nokey: cannot be read"}},
        {"--password-file " + dir.Path() + "/nopw " + container,
         "",
         2,
         "",
         {"tivorn-cli: " + dir.Path() + "/nopw: cannot be read"}},
        {"--folder-mode 1 -o " + out + "/new/deeper" + pw + container,
         "",
         0,
         out + "/new/deeper/c.txt",
         {}},
        {"-o " + blocker + "/sub" + pw + container,
         "",
         1,
         "",
         {"tivorn-cli: " + blocker + "/sub: "}},
        {"-D -o " + out + " --folder-mode 1" + pw + "-- " + dashed, "", 0, out + "/a.txt", {}},
        {"-l -o " + out + " " + container, "", 2, "", {"-l writes no file"}},
        {"-t -os " + container, "", 2, "", {"-t writes no file"}},
        {"-l -t " + container, "", 2, "", {"-l, -t and -O cannot be combined"}},
        {"--json " + container, "", 2, "", {"--json works with -l only"}},
        {"-l", "", 2, "", {"no container named"}},
        {"settings Colour 1", "", 2, "", {"unknown name 'Colour'"}},
        {"settings AskOverwrite 5", "", 2, "", {"AskOverwrite: '5' is not a value from 0 to 1"}},
        {"settings Path", "", 2, "", {"give a NAME and a VALUE"}},
        // Switches anywhere; a flag takes no value; huge secret files are refused, not read.
        {container + " --info", "", 0, "", {"keys: password"}},
        {"--quiet=yes " + container, "", 2, "", {"--quiet: takes no value"}},
        {"--password-file /dev/zero " + container, "", 2, "", {"longer than 64 KiB"}},
        {"--password-file - " + container, "</dev/zero", 2, "", {"longer than 64 KiB"}},
        {"--private-key /dev/zero " + container, "", 2, "", {"not a PKCS #8 DER private key"}},
        // The password from an inherited descriptor; --batch asks nothing.
        {"--password-fd 3 --folder-mode 1 -o " + out + " " + container,
         "</dev/null 3<" + password,
         0,
         out + "/a.txt",
         {}},
        {"--password-fd 0 --folder-mode 1 -o " + out + " " + container,
         "<" + password,
         0,
         out + "/a.txt",
         {}},
        {"--password-fd x " + container, "", 2, "", {"'x' is not a descriptor number"}},
        {"--password-fd 9 " + container, "", 2, "", {"--password-fd 9: cannot be read"}},
        {"--password-fd 3 --password-file " + password + " " + container,
         "",
         2,
         "",
         {"cannot be combined"}},
        {"--batch -os " + container, "", 2, "", {"--batch asks nothing"}},
        // The desktop program's switches in any case.
        {"--batch -OS " + container, "", 2, "", {"--batch asks nothing"}},
        {"--batch -Os " + container, "", 2, "", {"--batch asks nothing"}},
        // Short switches of one letter written together, the last one taking a value; -C is
        // -o as tar spells it.
        {"-qt" + pw + container, "", 0, "", {}},
        {"-vC " + out + " --folder-mode 1" + pw + container, "", 0, out + "/c.txt", {"a.txt\n"}},
        {"-ov " + out + " " + container, "", 2, "", {"unknown option '-ov'"}},
        {container + " -lvx", "", 2, "", {"-x: a value is missing"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::filesystem::remove_all(out);
        const CRun run = RunCli(c.arguments, "", c.input.empty() ? "</dev/null" : c.input);
        EXPECT_EQ(run.status, c.status) << run.out;
        if (!c.extracted.empty()) {
            EXPECT_TRUE(std::filesystem::exists(c.extracted)) << run.out;
        }
        for (const auto& text : c.printed) {
            EXPECT_NE(run.out.find(text), std::string::npos) << run.out;
        }
        EXPECT_EQ(run.out.find("復号化に失敗しました"), std::string::npos) << run.out;
    }
}

// Questions and secrets use the terminal itself, so a redirected stderr hides none of them;
// the key-file question comes only for a container that a key file can open.
TEST_F(CliTest, PromptsOnTerminalWithStderrRedirected) {
    const Bytes keyFileContent(100, 'k');
    CContainerWriter writer = ThreeFiles(PasswordKey());
    writer.keyBlocks.push_back(std::make_shared<CFileHashKeyBlockWriter>(Md5(keyFileContent)));
    const std::string both = dir.Write("both.qbox", writer.Build());
    const std::string log = dir.Path() + "/err.log";

    CPtyRun run({"--folder-mode", "1", "-o", out, both}, 80, dir.Path(), log);
    ASSERT_TRUE(run.WaitFor("パスワードを入力、またはファイルを指定してください")) << run.output;
    ASSERT_TRUE(run.WaitFor("パスワード: ")) << run.output;
    run.Type("secret\n");
    ASSERT_TRUE(run.WaitFor("ファイル (Enter: none): ")) << run.output;
    run.Type("\n");
    EXPECT_EQ(run.Finish(), 0) << run.output;
    EXPECT_EQ(Contents(), "new-a.txt|new-b.txt|new-c.txt");
    const std::string logged = Read(log);
    EXPECT_EQ(logged, "→ ./out: 3 written (27 B)\n");
}

namespace {

// The lines a terminal shows for output: escape sequences dropped, split at CR and LF, each
// with its width in columns (East Asian wide characters count two).
std::vector<std::pair<std::string, std::size_t>> ScreenLines(const std::string& output) {
    std::vector<std::pair<std::string, std::size_t>> lines(1);
    for (std::size_t i = 0; i < output.size();) {
        const unsigned char c = static_cast<unsigned char>(output[i]);
        if (c == 0x1b && i + 1 < output.size() && output[i + 1] == '[') {
            i += 2;
            while (i < output.size() && !std::isalpha(static_cast<unsigned char>(output[i]))) {
                ++i;
            }
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        std::uint32_t code = c;
        if (length == 3) {
            code = ((c & 0x0F) << 12) | ((output[i + 1] & 0x3F) << 6) | (output[i + 2] & 0x3F);
        }
        lines.back().first.append(output, i, length);
        lines.back().second += (length == 3 && code >= 0x2E80) || length == 4 ? 2 : 1;
        i += length;
    }
    return lines;
}

} // namespace

// Progress at 40 columns with long names: no line is ever wider than the terminal, long names
// are shortened in the middle, and the bars are erased before the summary.
TEST_F(CliTest, ProgressFitsNarrowTerminal) {
    CContainerWriter writer;
    writer.keyBlocks.push_back(PasswordKey());
    CWriterItem big;
    big.name = L"とても長い名前のファイル-" + std::wstring(80, L'x') + L"-end.bin";
    big.content.resize(24u << 20);
    for (std::size_t i = 0; i < big.content.size(); ++i) {
        big.content[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    }
    writer.items.push_back(std::move(big));
    const std::string longName =
        dir.Write("a-container-with-a-rather-long-name-for-a-narrow-terminal.qbox", writer.Build());

    CPtyRun run({"--folder-mode", "1", "-o", "o", "--password-file", password, longName}, 40,
                dir.Path());
    EXPECT_EQ(run.Finish(), 0) << run.output;
    for (const auto& [line, width] : ScreenLines(run.output)) {
        EXPECT_LE(width, 40u) << line;
    }
    EXPECT_NE(run.output.find("…"), std::string::npos) << run.output;
    // How many frames a short run draws depends on timing; at least the first one is drawn.
    EXPECT_NE(run.output.find("items "), std::string::npos) << run.output;
    // After the last drawing of the bars comes their erasure, then the summary.
    const auto lastBars = run.output.rfind("items ");
    const auto erased = run.output.rfind("\x1b[2A\r\x1b[J");
    const auto summary = run.output.find("→ ./o: 1 written (24.0 MB)");
    ASSERT_NE(summary, std::string::npos) << run.output;
    EXPECT_LT(lastBars, erased);
    EXPECT_LT(erased, summary);
}

// Names from a container are printed with their control characters escaped; the file on disk
// keeps its real name.
TEST_F(CliTest, HostileNamesEscapedOnTerminal) {
    const std::string realName = "red\x1b[31m\nname.txt";
    CContainerWriter writer;
    writer.keyBlocks.push_back(PasswordKey());
    CWriterItem item;
    item.name = L"red\x1b[31m\nname.txt";
    item.content = Bytes{'n', 'e', 'w'};
    writer.items.push_back(item);
    const std::string hostile = dir.Write("h.qbox", writer.Build());
    std::ofstream(out + "/" + realName) << "old";

    CPtyRun run({"--folder-mode", "1", "-o", out, "--password-file", password, hostile});
    ASSERT_TRUE(run.WaitFor("既に’red\\x1b[31m\\nname.txt’ファイルが存在します")) << run.output;
    ASSERT_TRUE(run.WaitFor("キャンセル(C): ")) << run.output;
    run.Type("y\n");
    EXPECT_EQ(run.Finish(), 0) << run.output;
    EXPECT_EQ(run.output.find("\x1b[31m"), std::string::npos) << run.output;
    EXPECT_EQ(Read(out + "/" + realName), "new");
}

// SIGTERM and SIGHUP cancel a running extraction as Ctrl-C does: after the clean-up the
// program ends by the signal (a shell reports 128 + the signal), and no file is left under its
// final name. The terminal's output is held (Ctrl-S)
// before the program starts, so it waits in its first progress drawing (the extraction has
// started and waits for it); the signal is sent then, and lands before the extraction can end,
// on a fast machine as on a slow one.
TEST_F(CliTest, TerminationSignalsCancel) {
    CContainerWriter writer;
    writer.keyBlocks.push_back(PasswordKey());
    CWriterItem big;
    big.name = L"big.bin";
    big.content.assign(16u << 20, 0x5A);
    writer.items.push_back(std::move(big));
    const std::string large = dir.Write("large.qbox", writer.Build());

    for (const auto& [signal, status] : {std::pair{SIGTERM, 143}, std::pair{SIGHUP, 129}}) {
        SCOPED_TRACE(signal);
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        CPtyRun run({"--folder-mode", "1", "-o", out, "--password-file", password, large}, 80, "",
                    "", false, true);
        run.Type("\x13"); // Ctrl-S: output to the terminal waits
        run.Go();
        ASSERT_TRUE(run.WaitWritingToTerminal());
        run.Signal(signal);
        run.Type("\x11"); // Ctrl-Q
        EXPECT_EQ(run.Finish(), status) << run.output;
        EXPECT_EQ(run.KilledBy(), signal) << "exited instead of ending by the signal";
        // The first drawing, whole, then its erasure and the cancellation.
        EXPECT_NE(run.output.find("large.qbox  0%"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("作業を中断しました"), std::string::npos) << run.output;
        EXPECT_FALSE(std::filesystem::exists(out + "/big.bin"));
        EXPECT_EQ(run.output.find("→ "), std::string::npos) << run.output;
    }
}

// Ctrl-C reaches the whole foreground group, the calling shell too: a shell that waits for a
// program goes on with its script when the program exits, but stops when the program ended by
// SIGINT. tivorn-cli ends by it, so one Ctrl-C stops a loop over containers. bash, as dash dies
// of SIGINT whatever the program did. The FIFO opens for writing once the program has it open
// for reading, past its start-up; nothing is ever written to it.
TEST_F(CliTest, InterruptStopsTheCallingShell) {
    const std::string fifo = dir.Path() + "/password-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string log = dir.Path() + "/log";
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    CSpawnedRun run(
        {"bash", "-c",
         "\"$0\" --password-file " + fifo + " -o " + out + " " + container + "; echo next",
         TIVORN_CLI_PATH},
        {none, logFd, logFd});
    ::close(logFd);
    ::close(none);
    const int writer = OpenSilentWriter(fifo);
    ASSERT_GE(writer, 0) << "tivorn-cli never opened the password FIFO";
    run.SignalGroup(SIGINT);
    EXPECT_EQ(run.Finish(), 130) << Read(log);
    EXPECT_EQ(run.KilledBy(), SIGINT) << Read(log);
    EXPECT_EQ(Read(log).find("next"), std::string::npos) << Read(log);
    EXPECT_TRUE(std::filesystem::is_empty(out));
    ::close(writer);
}

// A signal ends a read of a secret that waits for a writer that never writes (a pipe on
// --password-fd or standard input, a FIFO) or for a FIFO's writer that never comes: the
// program ends by the signal, saying nothing, instead of waiting on or calling it a read
// error.
TEST_F(CliTest, SignalEndsAWaitingSecretRead) {
    const std::string fifo = dir.Path() + "/password-fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct CCase {
        const char* name;
        std::vector<std::string> source;
        int signal;
        bool fifoWriter; // the test opens the FIFO for writing once the program reads it
    };
    const std::vector<CCase> cases = {
        {"--password-fd", {"--password-fd", "3"}, SIGTERM, false},
        {"standard input", {"--password-file", "-"}, SIGINT, false},
        {"a FIFO without a writer", {"--password-file", fifo}, SIGTERM, false},
        {"a FIFO with a silent writer", {"--password-file", fifo}, SIGHUP, true},
        {"a private key FIFO with a silent writer", {"--private-key", fifo}, SIGTERM, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        int pipeFds[2];
        ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
        const std::string log = dir.Path() + "/log";
        const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        std::vector<std::string> argv = {TIVORN_CLI_PATH};
        argv.insert(argv.end(), c.source.begin(), c.source.end());
        argv.insert(argv.end(), {"-o", out, container});
        // The pipe is standard input and descriptor 3; the test keeps its write end open.
        CSpawnedRun run(argv, {pipeFds[0], logFd, logFd, pipeFds[0]});
        ::close(pipeFds[0]);
        ::close(logFd);
        ASSERT_TRUE(run.WaitCatching(c.signal));
        const int writer = c.fifoWriter ? OpenSilentWriter(fifo) : -1;
        EXPECT_EQ(writer >= 0, c.fifoWriter) << "tivorn-cli never opened the FIFO";
        run.Signal(c.signal);
        EXPECT_EQ(run.Finish(), 128 + c.signal) << Read(log);
        EXPECT_EQ(run.KilledBy(), c.signal) << Read(log);
        EXPECT_EQ(Read(log), "");
        EXPECT_TRUE(std::filesystem::is_empty(out));
        ::close(pipeFds[1]);
        if (writer >= 0) {
            ::close(writer);
        }
    }
}

// A signal the program was started with ignored stays ignored (nohup keeps a run going after
// the terminal closes); the others still end it.
TEST_F(CliTest, SignalsIgnoredAtStartStayIgnored) {
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    const int none = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    CSpawnedRun run({"sh", "-c",
                     "trap '' HUP; exec \"$0\" --password-fd 3 -o " + out + " " + container,
                     TIVORN_CLI_PATH},
                    {none, none, none, pipeFds[0]});
    ::close(pipeFds[0]);
    ::close(none);
    ASSERT_TRUE(run.WaitCatching(SIGTERM));
    EXPECT_TRUE(run.Ignores(SIGHUP));
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Finish(), 143);
    ::close(pipeFds[1]);
}

// -O into a pipe whose reader stopped reading: SIGTERM ends the run (the writer waits on
// another thread than the one the signal lands on) and the program ends by the signal.
TEST_F(CliTest, SignalEndsAStreamWaitingForItsReader) {
    CContainerWriter writer;
    writer.keyBlocks.push_back(PasswordKey());
    CWriterItem big;
    big.name = L"big.bin";
    big.content.assign(4u << 20, 0x5A);
    writer.items.push_back(std::move(big));
    const std::string large = dir.Write("large.qbox", writer.Build());

    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    const std::string log = dir.Path() + "/log";
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int none = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    CSpawnedRun run({TIVORN_CLI_PATH, "-O", "--password-file", password, large},
                    {none, pipeFds[1], logFd});
    ::close(pipeFds[1]);
    ::close(logFd);
    ::close(none);
    ASSERT_TRUE(run.WaitCatching(SIGTERM));
    // Waits until the pipe is full: the writer is then blocked on the reader.
    const int capacity = ::fcntl(pipeFds[0], F_GETPIPE_SZ);
    int queued = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(CLI_WAIT_SECONDS);
    while (::ioctl(pipeFds[0], FIONREAD, &queued) == 0 && queued < capacity &&
           std::chrono::steady_clock::now() < end) {
        ::usleep(10000);
    }
    ASSERT_EQ(queued, capacity) << Read(log);
    run.Signal(SIGTERM);
    EXPECT_EQ(run.Finish(), 143) << Read(log);
    EXPECT_EQ(run.KilledBy(), SIGTERM) << Read(log);
    ::close(pipeFds[0]);
}

// A stream whose every write fails (a full device) ends the run as a failure, at once.
TEST_F(CliTest, StreamIntoAFullDeviceFails) {
    const CRun run = RunShell(Bounded(std::string(TIVORN_CLI_PATH) + " -O --password-file " +
                                      password + " " + container) +
                                  " </dev/null 2>&1 >/dev/full",
                              "-O >/dev/full");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_EQ(run.killedBy, 0) << run.out;
    EXPECT_NE(run.out.find("No space left on device"), std::string::npos) << run.out;
}

// The exit status of a batch is the worst of its containers in the documented order: one not
// unlocked (3, here a wrong supplied password) outweighs one cancelled at a question (130),
// whichever comes first.
TEST_F(CliTest, BatchStatusFollowsTheDocumentedOrder) {
    CContainerWriter otherWriter = ThreeFiles(std::make_shared<CPasswordKeyBlockWriter>(L"other"));
    const std::string locked = dir.Write("other.qbox", otherWriter.Build());
    struct CCase {
        std::vector<std::string> containers; // container: its overwrite question is cancelled
        int status;
    };
    const std::vector<CCase> cases = {
        {{container}, 130},
        {{locked}, 3},
        {{container, locked}, 3},
        {{locked, container}, 3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--folder-mode",   "1",     "-o", out,
                                              "--password-file", password};
        arguments.insert(arguments.end(), c.containers.begin(), c.containers.end());
        SCOPED_TRACE(::testing::PrintToString(c.containers));
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        Prefill();
        CPtyRun run(arguments);
        for (const auto& file : c.containers) {
            if (file == container) {
                ASSERT_TRUE(run.WaitFor("キャンセル(C): ")) << run.output;
                run.Type("c\n");
            } else {
                // The supplied password is wrong for it: no prompt follows.
                ASSERT_TRUE(run.WaitFor("パスワードが違います")) << run.output;
            }
        }
        EXPECT_EQ(run.Finish(), c.status) << run.output;
        EXPECT_EQ(run.output.find("パスワード: "), std::string::npos) << run.output;
        EXPECT_EQ(Contents(), "old|old|old");
    }
}

// A container refused for an item name that could lead outside the output folder names that
// item (its folders, then the name as given, escaped) before the message, in every mode;
// nothing is written for it, inside the output folder or beside it.
TEST_F(CliTest, UnsafeItemNameIsNamedInTheMessage) {
    struct CCase {
        std::wstring folder; // empty: the item is at the top level
        std::wstring name;
        std::string shown;
    };
    const std::vector<CCase> cases = {
        {L"", L"..", ".."},
        {L"", L"/etc/passwd", "/etc/passwd"},
        {L"資料", L"../../x.txt", "資料/../../x.txt"},
        {L"資料", L"..\\x.txt", "資料/..\\x.txt"},
        {L"", L"red\x1b[31m/..", "red\\x1b[31m/.."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        CContainerWriter writer;
        writer.keyBlocks.push_back(PasswordKey());
        CWriterItem good;
        good.fileId = 1;
        good.name = L"good.txt";
        good.content = Bytes{'g'};
        writer.items.push_back(good);
        CWriterItem folder;
        folder.fileId = 2;
        folder.name = c.folder.empty() ? L"folder" : c.folder;
        folder.folder = true;
        folder.attributes = 0x10;
        writer.items.push_back(folder);
        CWriterItem hostile;
        hostile.fileId = 3;
        hostile.parentId = c.folder.empty() ? 0 : 2;
        hostile.name = c.name;
        hostile.content = Bytes{'x'};
        writer.items.push_back(hostile);
        const std::string file = dir.Write("hostile.qbox", writer.Build());
        std::filesystem::remove_all(out);

        const std::vector<std::string> modes = {"--folder-mode 1 -o " + out, "-l", "-t"};
        for (const auto& mode : modes) {
            SCOPED_TRACE(mode);
            // The messages alone: -l's table on stdout holds ".." as an attribute column.
            const std::string arguments = mode + " --password-file " + password + " " + file;
            const CRun run =
                RunShell(Bounded("setsid -w " + std::string(TIVORN_CLI_PATH) + " " + arguments) +
                             " </dev/null 2>&1 >/dev/null",
                         arguments);
            EXPECT_EQ(run.status, 1) << run.out;
            EXPECT_NE(run.out.find("tivorn-cli: " + file + ": " + c.shown +
                                   ": 復号化に失敗しました: ファイルの解析に失敗しました"),
                      std::string::npos)
                << run.out;
            EXPECT_EQ(run.out.find('\x1b'), std::string::npos)
                << "a raw escape reached the terminal";
        }
        EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/x.txt"));
        EXPECT_FALSE(std::filesystem::exists(out + "/x.txt"));
    }
}

// DEL, C1 controls (CSI among them) and bidirectional controls in item names are escaped on
// the terminal; the files on disk keep their real names.
TEST_F(CliTest, ControlAndBidiNamesEscapedOnTerminal) {
    struct CCase {
        std::wstring name;
        std::string real;    // UTF-8 on disk
        std::string escaped; // as printed
    };
    const std::vector<CCase> cases = {
        {L"del\x7fname.txt", "del\x7fname.txt", "del\\x7fname.txt"},
        {L"c1\x85\x9b"
         L"31mname.txt",
         "c1\xc2\x85\xc2\x9b"
         "31mname.txt",
         "c1\\x85\\x9b31mname.txt"},
        {L"bidi\x202e"
         L"txt.exe",
         "bidi\xe2\x80\xae"
         "txt.exe",
         "bidi\\u202etxt.exe"},
        {L"iso\x2066x\x2069\x200f\x061c.txt",
         "iso\xe2\x81\xa6x\xe2\x81\xa9\xe2\x80\x8f\xd8\x9c.txt",
         "iso\\u2066x\\u2069\\u200f\\u061c.txt"},
    };
    CContainerWriter writer;
    writer.keyBlocks.push_back(PasswordKey());
    for (const auto& c : cases) {
        CWriterItem item;
        item.name = c.name;
        item.content = Bytes{'n', 'e', 'w'};
        writer.items.push_back(item);
        std::ofstream(out + "/" + c.real) << "old";
    }
    const std::string hostile = dir.Write("h.qbox", writer.Build());

    CPtyRun run({"--folder-mode", "1", "-o", out, "--password-file", password, hostile});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escaped);
        ASSERT_TRUE(run.WaitFor("キャンセル(C): ")) << run.output;
        EXPECT_NE(run.output.find("既に’" + c.escaped + "’ファイルが存在します"), std::string::npos)
            << run.output;
        run.Type("y\n");
    }
    EXPECT_EQ(run.Finish(), 0) << run.output;
    for (const auto& c : cases) {
        EXPECT_EQ(Read(out + "/" + c.real), "new") << c.escaped;
    }
    for (const char* raw : {"\x7f", "\xc2\x85", "\xc2\x9b", "\xe2\x80\xae", "\xe2\x81\xa6",
                            "\xe2\x81\xa9", "\xe2\x80\x8f", "\xd8\x9c"}) {
        EXPECT_EQ(run.output.find(raw), std::string::npos) << "a raw control reached the terminal";
    }
}

// On a narrow terminal the status line keeps the overall percentage when its figures do not
// all fit: the name and the lesser figures give way. At 30 columns even the first drawing
// (made whatever the speed of the run) is too narrow for them all.
TEST_F(CliTest, NarrowStatusLineKeepsThePercentage) {
    CContainerWriter writer;
    writer.keyBlocks.push_back(PasswordKey());
    for (int i = 0; i < 3000; ++i) {
        CWriterItem item;
        item.name = L"f" + std::to_wstring(i);
        item.content = Bytes{'x'};
        writer.items.push_back(std::move(item));
    }
    const std::string many = dir.Write("many-small-files.qbox", writer.Build());
    CPtyRun run({"--folder-mode", "1", "-o", "o", "--password-file", password, many}, 30,
                dir.Path());
    EXPECT_EQ(run.Finish(), 0) << run.output;
    std::size_t statusLines = 0;
    for (const auto& [line, width] : ScreenLines(run.output)) {
        if (line.find("items ") != std::string::npos) {
            ++statusLines;
            EXPECT_NE(line.find("%  "), std::string::npos) << line;
        }
    }
    EXPECT_GE(statusLines, 1u) << run.output;
}

// The progress line of a container whose name is too long is shortened in the middle to
// exactly the width the terminal allows (all but its last column, where a full line wraps on
// some terminals), never one column more; wide characters count two columns.
TEST_F(CliTest, ShortenedProgressLineFillsTheAllowedWidth) {
    const std::string longName = "とても長い名前の入れ物-" + std::string(150, 'x') + "-end.qbox";
    const std::string file = dir.Path() + "/" + longName;
    std::filesystem::copy_file(container, file);
    for (const unsigned short columns : {40, 41, 80, 121}) {
        SCOPED_TRACE(columns);
        std::filesystem::remove_all(out);
        CPtyRun run({"--folder-mode", "1", "-o", "out", "--password-file", password, file}, columns,
                    dir.Path());
        EXPECT_EQ(run.Finish(), 0) << run.output;
        std::size_t shortened = 0;
        for (const auto& [line, width] : ScreenLines(run.output)) {
            EXPECT_LE(width, columns - 1u) << line;
            if (line.find("…") != std::string::npos) {
                ++shortened;
                EXPECT_EQ(width, columns - 1u) << line;
            }
        }
        // At least the first drawing, made when the extraction starts.
        EXPECT_GE(shortened, 1u) << run.output;
    }
}

// -O on a terminal would print raw file contents onto it: refused unless redirected.
// "-" is the container on standard input, piped or redirected from a file, read once; a pipe
// is spooled so the container can be read from any offset.
TEST_F(CliTest, ContainerFromStandardInput) {
    struct CCase {
        const char* name;
        std::string command; // the shell line; CLI stands for the program
        int status;
        std::string printed;
    };
    const std::string cli = std::string(TIVORN_CLI_PATH);
    const std::vector<CCase> cases = {
        {"piped, extracted",
         "cat " + container + " | CLI --folder-mode 1 -o " + out + " --password-file " + password +
             " -",
         0, "3 written"},
        {"piped, listed", "cat " + container + " | CLI -l --password-file " + password + " -", 0,
         "b.txt"},
        {"redirected, --info", "CLI --info - <" + container, 0, "keys: password"},
        {"damaged", "head -c 100 " + container + " | CLI -t --password-file " + password + " -", 1,
         "tivorn-cli: /dev/stdin: "},
        {"named twice", "CLI -l - - <" + container, 2, "standard input can be read once"},
        {"also the password's source",
         "cat " + container + " | CLI --password-file - -o " + out + " -", 2,
         "give the password another way"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(out);
        std::string command = c.command;
        command.replace(command.find("CLI"), 3, Bounded("setsid -w " + cli));
        const CRun run = RunShell("(" + command + ") 2>&1", c.name);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.out.find(c.printed), std::string::npos) << run.out;
        EXPECT_EQ(std::filesystem::exists(out + "/a.txt"),
                  c.status == 0 && c.printed == "3 written")
            << run.out;
    }
    // A terminal holds no container.
    CPtyRun run({"-l", "--password-file", password, "-"});
    EXPECT_EQ(run.Finish(), 2) << run.output;
    EXPECT_NE(run.output.find("tivorn-cli: -: standard input is a terminal"), std::string::npos)
        << run.output;
}

TEST_F(CliTest, StdoutOnATerminalIsRefused) {
    CPtyRun run({"-O", "--password-file", password, container});
    EXPECT_EQ(run.Finish(), 2) << run.output;
    EXPECT_NE(run.output.find("tivorn-cli: -O: standard output is a terminal"), std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("new-a.txt"), std::string::npos) << run.output;
}

namespace {

// Items of a container: each folder (named with a trailing '/') before what is inside it.
CContainerWriter Items(const std::vector<std::pair<std::wstring, std::string>>& items) {
    CContainerWriter writer;
    writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(L"secret"));
    std::uint64_t folderId = 0;
    for (const auto& [name, content] : items) {
        CWriterItem item;
        item.fileId = writer.items.size() + 1;
        item.folder = name.back() == L'/';
        item.name = item.folder ? name.substr(0, name.size() - 1) : name;
        item.parentId = item.folder ? 0 : folderId;
        item.attributes = item.folder ? 0x10 : 0x20;
        item.content.assign(content.begin(), content.end());
        writer.items.push_back(item);
        folderId = item.folder ? item.fileId : folderId;
    }
    return writer;
}

} // namespace

// Each message is one line that says what happened: a damaged container is called damaged,
// not an access fault; a container is named once, however it was named; the missing secret
// says how to give it; a run of only folders counts them; a failed write names the item as
// the container holds it, its line break escaped.
TEST_F(CliTest, MessagesSayWhatHappened) {
    CContainerWriter flipped = ThreeFiles(PasswordKey());
    flipped.editBytes = [](Bytes& bytes) { bytes[20] ^= 0xFF; };
    dir.Write("flipped.qbox", flipped.Build());
    CContainerWriter truncated = ThreeFiles(PasswordKey());
    truncated.editBytes = [](Bytes& bytes) { bytes.resize(bytes.size() / 2); };
    dir.Write("truncated.qbox", truncated.Build());
    dir.Write("folders.qbox", Items({{L"資料/", ""}, {L"空/", ""}}).Build());
    dir.Write("newline.qbox", Items({{L"sub/", ""}, {L"x\ny.txt", "content"}}).Build());
    dir.Write("c.qbox", ThreeFiles(PasswordKey()).Build());
    const std::string damaged = ": ファイルの解析に失敗しました (the container is damaged)\n";
    struct CCase {
        std::string arguments; // run in the temporary folder
        int status;
        std::string whole;              // the whole output, when not empty
        std::vector<std::string> parts; // else these parts of its one line
    };
    const std::vector<CCase> cases = {
        {"-t --password-file pw flipped.qbox", 1, "tivorn-cli: flipped.qbox" + damaged, {}},
        {"--info flipped.qbox", 1, "tivorn-cli: flipped.qbox" + damaged, {}},
        {"-o out --password-file pw truncated.qbox",
         1,
         "",
         {"tivorn-cli: truncated.qbox: ", damaged}},
        {"-t pw", 1, "tivorn-cli: pw: Quelboxのファイルではありません\n", {}},
        {"--info ./pw", 1, "tivorn-cli: ./pw: Quelboxのファイルではありません\n", {}},
        {"-t c.qbox",
         3,
         "tivorn-cli: c.qbox: パスワードを入力、またはファイルを指定してください (give it with "
         "--password-file, --password-fd or --key-file)\n",
         {}},
        {"--folder-mode 1 -o out --password-file pw folders.qbox",
         0,
         "→ ./out: 2 folders, no files (0 B)\n",
         {}},
        {"-O --password-file pw newline.qbox",
         1,
         "",
         {"tivorn-cli: newline.qbox: sub/x\\ny.txt: ", "No space left on device\n"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::filesystem::remove_all(out);
        const bool stream = c.arguments.rfind("-O", 0) == 0;
        const CRun run =
            RunShell("cd " + dir.Path() + " && " +
                         Bounded("setsid -w " + std::string(TIVORN_CLI_PATH) + " " + c.arguments) +
                         " </dev/null 2>&1" + (stream ? " >/dev/full" : ""),
                     c.arguments);
        EXPECT_EQ(run.status, c.status) << run.out;
        if (!c.whole.empty()) {
            EXPECT_EQ(run.out, c.whole);
            continue;
        }
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
        for (const auto& part : c.parts) {
            EXPECT_NE(run.out.find(part), std::string::npos) << run.out;
        }
    }
}

// The overwrite question names the item as the container holds it (its folder too) and says
// which size and time is the file on disk and which the container's.
TEST_F(CliTest, OverwriteQuestionNamesTheItemAndEachSide) {
    const std::string file =
        dir.Write("f.qbox", Items({{L"資料/", ""}, {L"a.txt", "new"}}).Build());
    std::filesystem::create_directories(out + "/資料");
    std::ofstream(out + "/資料/a.txt") << "older content";
    CPtyRun run({"--folder-mode", "1", "-o", out, "--password-file", password, file});
    ASSERT_TRUE(run.WaitFor("キャンセル(C): ")) << run.output;
    run.Type("n\n");
    EXPECT_EQ(run.Finish(), 0) << run.output;
    const auto headline = run.output.find("既に’資料/a.txt’ファイルが存在します\r\n");
    ASSERT_NE(headline, std::string::npos) << run.output;
    const auto existing = run.output.find("  既存のファイル:     13 B  更新日時: ", headline);
    const auto archived = run.output.find("  復号化するファイル: 3 B  更新日時: ", headline);
    ASSERT_NE(existing, std::string::npos) << run.output;
    ASSERT_NE(archived, std::string::npos) << run.output;
    EXPECT_LT(existing, archived) << run.output;
    EXPECT_EQ(Read(out + "/資料/a.txt"), "older content");
}

// Ctrl-D at the password prompt ends the run as not unlocked, and says so.
TEST_F(CliTest, EndOfInputAtThePasswordPromptIsNamed) {
    CPtyRun run({"-o", out, container});
    ASSERT_TRUE(run.WaitFor("パスワード: ")) << run.output;
    run.Type("\x04");
    EXPECT_EQ(run.Finish(), 3) << run.output;
    EXPECT_NE(run.output.find("tivorn-cli: " + container +
                              ": not unlocked: the input ended at the prompt\r\n"),
              std::string::npos)
        << run.output;
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

// -v's lines go above the progress lines, which are drawn again under each of them at once, so
// that many small items never keep them hidden.
TEST_F(CliTest, VerboseLinesStayAboveTheProgress) {
    std::vector<std::pair<std::wstring, std::string>> items;
    for (int i = 0; i < 20; ++i) {
        items.emplace_back(L"f" + std::to_wstring(i) + L".txt", "small");
    }
    const std::string file = dir.Write("many.qbox", Items(items).Build());
    CPtyRun run({"-v", "--folder-mode", "1", "-o", out, "--password-file", password, file});
    EXPECT_EQ(run.Finish(), 0) << run.output;
    for (int i = 0; i < 20; ++i) {
        const std::string line = "f" + std::to_string(i) + ".txt\r\n";
        const auto at = run.output.find(line);
        ASSERT_NE(at, std::string::npos) << run.output;
        EXPECT_EQ(run.output.compare(at + line.size(), 4, "\r\x1b[K"), 0)
            << "no progress drawn under " << line << run.output;
    }
}

// Items the system cannot take where they belong: a name longer than 255 bytes is written under
// a shortened one and reported; a file where a folder must go, a folder where a file must go and
// a folder that refuses writing are named with the reason, their partial files removed, and the
// items after them still written; a name the format refuses still ends the container.
TEST_F(CliTest, ItemsTheSystemCannotTakeAreNamedAndTheOthersWritten) {
    const std::wstring longStem(90, L'あ'); // 270 bytes in UTF-8
    const std::wstring longName = longStem + L".txt";
    const std::string shortName = VRAXLibV3::utility::ToUtf8(std::wstring(83, L'あ')) + "~1.txt";
    struct CCase {
        std::string name;
        std::vector<std::wstring> items; // between before.txt and after.txt; "x/" is a folder
        std::function<void(const std::string& out)> prepare; // what stands in the way
        std::string options;
        // Every file in the output folder afterwards besides before.txt and after.txt.
        std::vector<std::string> files;
        std::vector<std::string> printed;
        std::string summary; // empty: no summary line
        int status;
        bool needsNonRoot = false;
        bool afterWritten = true;
    };
    const std::vector<CCase> cases = {
        {"a 274-byte Japanese name",
         {L"資料/", L"資料/" + longName},
         nullptr,
         "",
         {"資料/" + shortName},
         {"資料/" + VRAXLibV3::utility::ToUtf8(longName) +
          ": 名前が長すぎるため次の名前で書き出しました: 資料/" + shortName},
         "3 written, 1 renamed",
         0},
        {"a file where a folder goes",
         {L"資料/", L"資料/x.txt"},
         [](const std::string& out) { std::ofstream(out + "/資料") << "mine"; },
         "",
         {"資料"},
         {": 資料: 書き出せませんでした: Not a directory",
          ": 資料/x.txt: 書き出せませんでした: Not a directory"},
         "2 written, 2 failed",
         1},
        {"a file where a folder goes, replacing",
         {L"資料/", L"資料/x.txt"},
         [](const std::string& out) { std::ofstream(out + "/資料") << "mine"; },
         "--overwrite all",
         {"資料/x.txt"},
         {},
         "3 written",
         0},
        {"a file where a folder goes, replacing, only an item inside chosen",
         {L"資料/", L"資料/x.txt"},
         [](const std::string& out) { std::ofstream(out + "/資料") << "mine"; },
         "--overwrite all -i 資料/x.txt -i before.txt -i after.txt",
         {"資料/x.txt"},
         {},
         "3 written",
         0},
        {"a file where a folder goes, its items left out",
         {L"資料/", L"資料/x.txt"},
         [](const std::string& out) { std::ofstream(out + "/資料") << "mine"; },
         "-x 資料",
         {"資料"},
         {},
         "2 written",
         0},
        {"a folder where a file goes, even replacing",
         {L"x.txt"},
         [](const std::string& out) {
             std::filesystem::create_directory(out + "/x.txt");
             std::ofstream(out + "/x.txt/keep") << "mine";
         },
         "--overwrite all",
         {"x.txt/keep"},
         {": x.txt: 書き出せませんでした: Is a directory"},
         "2 written, 1 failed",
         1},
        {"an unwritable folder",
         {L"locked/y.txt"},
         [](const std::string& out) {
             std::filesystem::create_directory(out + "/locked");
             ::chmod((out + "/locked").c_str(), 0555);
         },
         "",
         {},
         {": locked/y.txt: 書き出せませんでした: Permission denied"},
         "2 written, 1 failed",
         1,
         true},
        {"a name the format refuses",
         {L"..\\x.txt"},
         nullptr,
         "",
         {},
         {"復号化に失敗しました", "..\\x.txt"},
         "",
         1,
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) {
            std::printf("skipped \"%s\": the superuser writes into any folder\n", c.name.c_str());
            continue;
        }
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        if (c.prepare) {
            c.prepare(out);
        }
        CContainerWriter writer;
        writer.keyBlocks.push_back(PasswordKey());
        std::map<std::wstring, std::uint64_t> folders;
        const auto add = [&](const std::wstring& path) {
            CWriterItem item;
            item.fileId = writer.items.size() + 1;
            const bool folder = path.back() == L'/';
            std::wstring name = folder ? path.substr(0, path.size() - 1) : path;
            if (const auto slash = name.find(L'/'); slash != std::wstring::npos) {
                const std::wstring parent = name.substr(0, slash);
                if (folders.count(parent) == 0) {
                    CWriterItem made;
                    made.fileId = item.fileId++;
                    made.name = parent;
                    made.folder = true;
                    made.attributes = 0x10;
                    folders[parent] = made.fileId;
                    writer.items.push_back(made);
                }
                item.parentId = folders[parent];
                name = name.substr(slash + 1);
            }
            item.name = name;
            item.folder = folder;
            if (folder) {
                item.attributes = 0x10;
                folders[name] = item.fileId;
            } else {
                const std::string text = VRAXLibV3::utility::ToUtf8(path);
                item.content.assign(text.begin(), text.end());
            }
            writer.items.push_back(item);
        };
        add(L"before.txt");
        for (const auto& path : c.items) {
            add(path);
        }
        add(L"after.txt");
        const std::string file = dir.Write("items.qbox", writer.Build());

        const CRun run = RunCli("--folder-mode 1 -o " + out + " " + c.options +
                                " --password-file " + password + " " + file);
        EXPECT_EQ(run.status, c.status) << run.out;
        for (const auto& text : c.printed) {
            EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
        }
        if (c.summary.empty()) {
            EXPECT_EQ(run.out.find("→"), std::string::npos) << run.out;
        } else {
            EXPECT_NE(run.out.find(": " + c.summary + " ("), std::string::npos) << run.out;
        }
        std::vector<std::string> expected = c.files;
        expected.push_back("before.txt");
        if (c.afterWritten) {
            expected.push_back("after.txt");
        }
        // Nothing else: no partial file, no temporary, nothing beside the output folder.
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path().lexically_relative(out).string());
            }
        }
        std::sort(files.begin(), files.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(files, expected);
        EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/x.txt"));
        ::chmod((out + "/locked").c_str(), 0755);
    }
}

// A name too long for the system: -l shows both names, -v the one it was written under (and
// no second line on standard error), and a second such name in the same folder gets another.
TEST_F(CliTest, ShortenedNamesAreListedWithBothNames) {
    const std::wstring stem(90, L'あ');
    CContainerWriter writer;
    writer.keyBlocks.push_back(PasswordKey());
    for (const std::wstring& name : {stem + L"1.txt", stem + L"2.txt"}) {
        CWriterItem item;
        item.name = name;
        item.content = Bytes{'x'};
        writer.items.push_back(item);
    }
    const std::string file = dir.Write("long.qbox", writer.Build());
    const std::string shortStem = VRAXLibV3::utility::ToUtf8(std::wstring(83, L'あ'));
    const std::string first = VRAXLibV3::utility::ToUtf8(stem + L"1.txt");

    const CRun listed = RunCli("-l --password-file " + password + " " + file);
    EXPECT_EQ(listed.status, 0) << listed.out;
    EXPECT_NE(listed.out.find(first + " -> " + shortStem + "~1.txt\n"), std::string::npos)
        << listed.out;
    EXPECT_NE(listed.out.find(" -> " + shortStem + "~2.txt\n"), std::string::npos) << listed.out;
    const CRun json = RunCli("-l --json --password-file " + password + " " + file);
    EXPECT_NE(json.out.find("\"hostPath\":\"" + shortStem + "~1.txt\""), std::string::npos)
        << json.out;

    const CRun verbose =
        RunCli("-v --folder-mode 1 -o " + out + " --password-file " + password + " " + file);
    EXPECT_EQ(verbose.status, 0) << verbose.out;
    EXPECT_NE(verbose.out.find(first + " -> " + shortStem + "~1.txt\n"), std::string::npos)
        << verbose.out;
    EXPECT_EQ(verbose.out.find("名前が長すぎる"), std::string::npos) << verbose.out;
    EXPECT_NE(verbose.out.find("2 written, 2 renamed"), std::string::npos) << verbose.out;
    EXPECT_TRUE(std::filesystem::is_regular_file(out + "/" + shortStem + "~1.txt"));
    EXPECT_TRUE(std::filesystem::is_regular_file(out + "/" + shortStem + "~2.txt"));
}
