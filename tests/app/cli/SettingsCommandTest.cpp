/*
 * Runs the tivorn-cli settings command as a child process, either with standard input piped from a
 * shell word or on a pseudo-terminal that answers each password prompt. The fixture points the CLI
 * at a settings file in a temporary folder through environment variables the child inherits. Guard
 * stores a password in that file in-process, and LocationType reads the value back with a second
 * CLI run. Each test therefore checks both the exit status and whether a change really reached the
 * file.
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
#include <fstream>

#include "app/core/CCoreImpl.h"
#include "library/utility/StringConvert.h"
#include "tests/app/cli/CliTestSupport.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/TestBytes.h"

using namespace tivorn::test;

namespace {

// tivorn-cli with input (a shell word, e.g. 'printf "x\n"') piped to standard input.
CRun RunPiped(const std::string& input, const std::string& arguments) {
    // Standard error is merged into run.out so assertions also see error messages.
    return RunShell(input + " | " + Bounded(std::string(TIVORN_CLI_PATH) + " " + arguments) +
                        " 2>&1",
                    arguments);
}

// tivorn-cli on a pseudo-terminal that types each entry after the password prompt.
CRun RunOnTerminal(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& entries) {
    CRun run;
    int master = -1;
    // forkpty makes the pseudo-terminal the child's controlling terminal; the parent reads all
    // output, including any echo of typed text, from the master side.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        // execv takes non-const char pointers, so the arguments are copied into strings first;
        // exit code 127 marks a failed exec.
        std::vector<std::string> copy = arguments;
        std::string program = TIVORN_CLI_PATH;
        std::vector<char*> argv{program.data()};
        for (auto& a : copy) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    const std::string prompt = "パスワードを入力してください: ";
    // seen is the offset just past the last answered prompt, so each prompt gets one entry: after
    // "nope\n" answers the first prompt, only the repeated prompt triggers "guard\n".
    std::size_t seen = 0, typed = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(CLI_WAIT_SECONDS);
    for (;;) {
        if (typed < entries.size() && run.out.find(prompt, seen) != std::string::npos) {
            seen = run.out.find(prompt, seen) + prompt.size();
            const std::string& entry = entries[typed++];
            (void)!::write(master, entry.data(), entry.size());
        }
        pollfd fd{master, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        // On a timeout or poll error the failure is recorded with the output so far and the child
        // is killed; waitpid below still reaps it.
        if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
            ADD_FAILURE() << "waited " << CLI_WAIT_SECONDS
                          << " s for tivorn-cli to end; it was killed. Output:\n"
                          << run.out;
            ::kill(pid, SIGKILL);
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(master, buffer, sizeof(buffer));
        // After the child exits and closes its side, read returns 0 or an error, which is the
        // normal end of the loop.
        if (n <= 0) {
            break;
        }
        run.out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    run.status = ShellStatus(raw, run.killedBy);
    return run;
}

// Matches may overlap, since each search resumes one character after the last hit: Count("aaa",
// "aa") is 2.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

class SettingsCommandTest : public ::testing::Test {
protected:
    // CLI processes started later inherit these variables.
    void SetUp() override {
        EnsureLibrary();
        ::setenv("TIVORN_SETTINGS_FILE", file.c_str(), 1);
        ::setenv("TIVORN_KEY_FILE", (dir.Path() + "/none/key.dat").c_str(), 1);
        ::setenv("TIVORN_USER_KEY_ID_FILE", (dir.Path() + "/none/id").c_str(), 1);
    }
    // Settings guarded by password, with a reminder comment.
    void Guard(const std::wstring& password) {
        // Only the settings file path is set, so this core and the CLI runs share one file.
        VRAX::PortableTivorn::CCorePaths paths;
        paths.settingFile = VRAXLibV3::utility::FromUtf8(file);
        ::utility::CObjectRelease<VRAX::PortableTivorn::CCoreImpl*> core(
            VRAX::PortableTivorn::CCoreImpl::Create(paths));
        core->LoadSetting(0);
        VRAX::PortableTivorn::CSetting setting = core->GetSetting();
        setting.password.SetUsePassword(VRAX::SETTING_ON);
        setting.password.SetPassword(secure::STL::wstring(password.begin(), password.end()));
        setting.password.SetComment(L"いつもの");
        core->ApplySetting(setting);
    }
    std::string LocationType() {
        const CRun shown = RunPiped("true", "settings");
        // "LocationType " is 13 characters, so at + 13 is the value's first character and the only
        // one returned: "LocationType 3" gives "3", and a missing key gives "?".
        const std::size_t at = shown.out.find("LocationType ");
        return at == std::string::npos ? "?" : shown.out.substr(at + 13, 1);
    }

    CTempDir dir;
    // Members initialise in declaration order, so dir exists before its path is read here.
    std::string file = dir.Path() + "/vraxtv.dat";
};

} // namespace

// The settings password on a terminal: asked again after a wrong entry until it is right or
// the user gives up; an empty stored password takes an empty entry.
TEST_F(SettingsCommandTest, PasswordOnTerminal) {
    struct CCase {
        const char* name;
        std::wstring stored;
        std::vector<std::string> entries;
        int status;
        std::size_t wrongMessages;
    };
    // Ctrl-D on an empty line ends terminal input and Ctrl-C makes the terminal send SIGINT; each
    // of them follows one wrong entry.
    const std::vector<CCase> cases = {
        {"wrong, then right", L"guard", {"nope\n", "guard\n"}, 0, 1},
        {"empty entry for a password", L"guard", {"\n", "guard\n"}, 0, 1},
        {"empty entry for an empty password", L"", {"\n"}, 0, 0},
        {"gives up with Ctrl-D", L"guard", {"nope\n", "\x04"}, 3, 1},
        {"gives up with Ctrl-C", L"guard", {"nope\n", "\x03"}, 130, 1},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh file that holds only Guard's settings.
        std::remove(file.c_str());
        Guard(c.stored);
        const CRun run = RunOnTerminal({"settings", "LocationType", "3"}, c.entries);
        EXPECT_EQ(run.status, c.status) << run.out;
        // Ctrl-C ends the process by SIGINT, as a shell reports 130.
        EXPECT_EQ(run.killedBy, c.status == 130 ? SIGINT : 0);
        EXPECT_EQ(Count(run.out, "パスワードが違います"), c.wrongMessages) << run.out;
        EXPECT_NE(run.out.find("コメント: いつもの"), std::string::npos) << run.out;
        // The pseudo-terminal echoes typed text unless echo is off, so finding the password here
        // means it was echoed.
        EXPECT_EQ(run.out.find("guard"), std::string::npos) << "the password was echoed";
        // Only a successful run may change the value; otherwise it keeps "1".
        EXPECT_EQ(LocationType(), c.status == 0 ? "3" : "1");
    }
}

// Without a terminal there is one attempt, read from standard input.
TEST_F(SettingsCommandTest, PasswordWithoutTerminal) {
    struct CCase {
        const char* name;
        std::wstring stored;
        std::string input;
        int status;
    };
    // The second case pipes the right password on a second line, which must not be read after the
    // first wrong one.
    const std::vector<CCase> cases = {
        {"right", L"guard", "printf 'guard\\n'", 0},
        {"wrong, no second attempt", L"guard", "printf 'nope\\nguard\\n'", 3},
        {"nothing given", L"guard", "true", 3},
        {"empty entry for an empty password", L"", "printf '\\n'", 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(file.c_str());
        Guard(c.stored);
        const CRun run = RunPiped(c.input, "settings LocationType 4");
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_EQ(LocationType(), c.status == 0 ? "4" : "1");
    }
}

// The listing says where the settings are kept.
TEST_F(SettingsCommandTest, ListingNamesTheFile) {
    const CRun run = RunPiped("true", "settings");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Settings file: " + file), std::string::npos) << run.out;
}

// A path value and the settings file's name are printed escaped as names are: neither sets
// the terminal's title nor forges a line of the listing.
TEST_F(SettingsCommandTest, ListingEscapesThePathAndTheFileName) {
    const std::string odd = dir.Path() + "/set\x1b]0;PWN\atings\n.dat";
    ::setenv("TIVORN_SETTINGS_FILE", odd.c_str(), 1);
    // The command substitution builds one argument that holds an escape, a BEL, a newline and text
    // imitating a LocationType line.
    const CRun set =
        RunPiped("true", "settings Path \"$(printf '/tmp/x\\033]0;PWN\\007\\nLocationType 4')\"");
    EXPECT_EQ(set.status, 0) << set.out;
    const CRun run = RunPiped("true", "settings");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\nPath /tmp/x\\x1b]0;PWN\\x07\\nLocationType 4\n"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Settings file: " + dir.Path() + "/set\\x1b]0;PWN\\x07tings\\n.dat\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
    // The output must begin with the real LocationType line and no later line may start with that
    // key, so the imitation stayed inside the Path line.
    EXPECT_EQ(run.out.rfind("LocationType ", 0), 0u) << run.out;
    EXPECT_EQ(run.out.find("\nLocationType "), std::string::npos) << run.out;
}
