/*
 * Tests the shell completion scripts under resources/completion by running each one in a child
 * shell whose working folder holds MakeFiles' entries. The bash function is called directly with a
 * faked COMP_WORDS and COMP_CWORD, and its COMPREPLY is printed. zsh is checked only for loading
 * through compinit. fish is driven with `complete -C`. The offered words are compared as sorted
 * lines, and the zsh and fish tests skip when that shell is not installed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/cli/CliTestSupport.h"
#include "tests/support/TestBytes.h"

using namespace tivorn::test;

namespace {

// Ends in a slash so a script's file name can be appended directly.
const std::string COMPLETION = std::string(TIVORN_SOURCE_DIR) + "/resources/completion/";

bool HasShell(const std::string& shell) {
    // `command -v` exits 0 only when the shell is found; its output is discarded, so only the
    // status counts.
    return RunShell("command -v " + shell + " >/dev/null 2>&1", shell).status == 0;
}

// Runs script with shell in folder; its output and status. The shell's home is a folder of
// its own (fish makes its folders there), apart from folder, where file completion looks.
CRun RunScript(const CTempDir& dir, const std::string& shell, const std::string& script) {
    // The script lives in this separate folder, so it never shows up among the file names offered
    // in dir.
    const CTempDir home;
    const std::string file = home.Path() + "/script";
    // The temporary stream is flushed and closed at the end of this statement, before the shell
    // reads the file.
    std::ofstream(file) << script;
    // Quoted once and reused for HOME and both XDG variables.
    const std::string h = "'" + home.Path() + "'";
    // Standard input is /dev/null so a shell that reads input ends instead of waiting; `2>&1` puts
    // errors into out, where the failure messages show them.
    return RunShell("cd '" + dir.Path() + "' && HOME=" + h + " XDG_CONFIG_HOME=" + h +
                        "/.config XDG_DATA_HOME=" + h + "/.local/share " +
                        Bounded(shell + " '" + file + "'") + " </dev/null 2>&1",
                    shell + " completion");
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    // Sorting makes the order of offering irrelevant; byte order puts "B.QBOX" before "a.qbox", as
    // the expected lists do.
    std::sort(lines.begin(), lines.end());
    return lines;
}

// A folder with containers (one in capitals), another file and a subfolder.
void MakeFiles(const CTempDir& dir) {
    // The capitalised container shows that the extension matches in either case; notes.txt is
    // expected only where any file is accepted, as for --password-file.
    for (const char* name : {"a.qbox", "B.QBOX", "notes.txt"}) {
        std::ofstream(dir.Path() + "/" + name) << "x";
    }
    std::filesystem::create_directory(dir.Path() + "/sub");
}

} // namespace

// What bash offers for the words before the cursor (the last word is the one completed, as
// bash splits them: "--overwrite=n" comes as "--overwrite" "=" "n").
TEST(Completion, BashOffersSwitchesValuesAndFiles) {
    CTempDir dir;
    MakeFiles(dir);
    struct CCase {
        std::string words;
        std::vector<std::string> offered; // sorted
    };
    // The words follow the program name; '' is an empty word being completed. "settings" is
    // offered only as the first word, so after "-l a.qbox" it is gone.
    const std::vector<CCase> cases = {
        {"--overw", {"--overwrite"}},
        {"--overwrite ''", {"all", "ask", "none"}},
        {"--overwrite a", {"all", "ask"}},
        {"--overwrite = n", {"none"}},
        {"--overwrite=n", {"--overwrite=none"}}, // "=" not a word break
        {"--folder-mode ''", {"1", "2", "3"}},
        {"--prog", {"--progress-fd", "--progress=json"}},
        {"--include ''", {}},
        {"''", {"B.QBOX", "a.qbox", "settings", "sub"}},
        {"-l a.qbox ''", {"B.QBOX", "a.qbox", "sub"}},
        {"-o ''", {"sub"}},
        {"--password-file ''", {"B.QBOX", "a.qbox", "notes.txt", "sub"}},
        {"-- -", {}},
        {"settings Ask", {"AskOverwrite"}},
        {"settings LocationType ''", {"1", "2", "3", "4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // COMP_CWORD is the last index, so the last word is the one completed; the exit codes 9
        // and 8 tell a failed source from a failed call.
        const CRun run = RunScript(dir, "bash --norc --noprofile",
                                   "source '" + COMPLETION +
                                       "tivorn-cli.bash' || exit 9\n"
                                       "COMP_WORDS=(tivorn-cli " +
                                       c.words +
                                       ")\n"
                                       "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                                       "_tivorn_cli || exit 8\n"
                                       "[ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\\n' "
                                       "\"${COMPREPLY[@]}\"\n");
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(Lines(run.out), c.offered) << run.out;
    }
    // The script must also register _tivorn_cli as the completer for tivorn-cli.
    const CRun registered = RunScript(dir, "bash --norc --noprofile",
                                      "source '" + COMPLETION +
                                          "tivorn-cli.bash'\n"
                                          "complete -p tivorn-cli\n");
    EXPECT_EQ(registered.out, "complete -F _tivorn_cli tivorn-cli\n");
}

// zsh loads the function through compinit, as from its vendor folder.
TEST(Completion, ZshLoadsTheFunction) {
    if (!HasShell("zsh")) {
        GTEST_SKIP() << "zsh is not installed";
    }
    CTempDir dir;
    // `compinit -u -D` skips the insecure-folder check and writes no dump file; `autoload +X`
    // loads the body at once. The exit codes 9, 8 and 7 name the step that failed.
    const CRun run = RunScript(dir, "zsh -f",
                               "fpath=('" + COMPLETION +
                                   "' $fpath)\n"
                                   "autoload -Uz compinit && compinit -u -D || exit 9\n"
                                   "[[ $_comps[tivorn-cli] == _tivorn-cli ]] || exit 8\n"
                                   "autoload +X _tivorn-cli || exit 7\n"
                                   "print ok\n");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "ok\n");
}

// fish loads the file and completes switches, values and containers with it.
TEST(Completion, FishOffersSwitchesValuesAndFiles) {
    if (!HasShell("fish")) {
        GTEST_SKIP() << "fish is not installed";
    }
    CTempDir dir;
    MakeFiles(dir);
    struct CCase {
        std::string line;
        std::vector<std::string> offered; // sorted, without descriptions
    };
    const std::vector<CCase> cases = {
        {"tivorn-cli --overw", {"--overwrite"}},
        {"tivorn-cli --overwrite ", {"all", "ask", "none"}},
        {"tivorn-cli --folder-mode=", {"--folder-mode=1", "--folder-mode=2", "--folder-mode=3"}},
        {"tivorn-cli -l ", {"B.QBOX", "a.qbox", "sub/"}},
        {"tivorn-cli -o ", {"sub/"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // fish prints each candidate with a tab and its description, which is stripped here; the
        // final `exit 0` keeps the pipeline's status from deciding the result. Folders come back
        // with a trailing slash.
        const CRun run = RunScript(dir, "fish --no-config",
                                   "source '" + COMPLETION +
                                       "tivorn-cli.fish'; or exit 9\n"
                                       "complete -C '" +
                                       c.line +
                                       "' | string replace -r '\\t.*' ''\n"
                                       "exit 0\n");
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_EQ(Lines(run.out), c.offered) << run.out;
    }
}
