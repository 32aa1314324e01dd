/*
 * Tests the application's start-up path: creating and initializing the core from a set of paths,
 * turning a command line into an extract request, and running requests through Extract. Each test
 * builds an app over scripted dialogs and a scripted discard question, starts it with CreateCore
 * and then InitializeCore, and compares the results, the recorded dialog calls and the files
 * written. SetUp writes two identical password containers and the out and asked folders into a
 * temporary folder. The settings file lives in that same folder, so a test that writes garbage
 * there changes what InitializeCore meets.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/desktop/CDesktopApp.h"
#include "app/shell/CvraxPortableTivornApp.h"
#include "app/utility/StringTable.h"
#include "library/utility/StringConvert.h"
#include "tests/app/shell/CScriptedDialogs.h"
#include "tests/support/CContainerWriter.h"

using namespace tivorn::test;
using namespace VRAX::PortableTivorn;
using Result = CVRAXPortableTivornExtractManager::EXTRACT_RESULT;

namespace {

// Gives every settings-discard question the fixed answer and records its text, so a test decides
// whether InitializeCore may drop an unreadable settings file and can check what was asked.
class CScriptedDiscard : public ISettingDiscardQuestion {
public:
    bool AskDiscardSetting(std::uint32_t, const std::wstring& text) override {
        asked.push_back(text);
        return answer;
    }
    bool answer = false;
    std::vector<std::wstring> asked;
};

std::wstring Wide(const std::string& text) {
    return VRAXLibV3::utility::FromUtf8(text);
}

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths.settingFile = Wide(dir.Path() + "/vraxtv.dat");
        // These two paths point into a folder SetUp never creates, so neither file exists when the
        // core starts.
        paths.thisPcKeyFile = Wide(dir.Path() + "/none/key.dat");
        paths.userKeyIdFile = Wide(dir.Path() + "/none/id");
        first = dir.Write("first.qbox", PasswordContainer().Build());
        second = dir.Write("second.qbox", PasswordContainer().Build());
        for (const char* name : {"out", "asked"}) {
            std::filesystem::create_directories(dir.Path() + "/" + name);
        }
    }
    // The && skips InitializeCore when CreateCore fails, so Start is false without initializing a
    // core that was never created.
    bool Start(CvraxPortableTivornApp& app) {
        return app.CreateCore(paths) && app.InitializeCore();
    }

    CTempDir dir;
    CCorePaths paths;
    std::string first, second;
    CScriptedDialogs dialogs;
    CScriptedDiscard discard;
};

} // namespace

// The command line's files, each extracted with the overrides, independently of the previous.
TEST_F(StartUpTest, CommandLineFilesAndOverrides) {
    const std::string out = dir.Path() + "/out";
    const std::string asked = dir.Path() + "/asked";
    using P = CScriptedDialogs::CPassword;
    // The scripted dialogs hand out the passwords and folders in order, one per question; a
    // nullopt password is a cancelled question.
    struct CCase {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::optional<P>> passwords;
        std::vector<std::optional<std::wstring>> folders;
        std::vector<Result> results;
        std::string extractedInto; // the second file's folder when it was extracted
    };
    // In the first case the first file's password is cancelled and stops at NOT_UNLOCKED while the
    // second still unlocks with "secret", so files run independently; in the second the upper-case
    // "-OS" still wins and the folder comes from the folder dialog, not from -o; "-d" alone names
    // no file, so there are no results and nothing to check on disk.
    const std::vector<CCase> cases = {
        {"-o with two files, the first cancelled",
         {"-o", out, first, second},
         {std::nullopt, P{L"secret", {}}},
         {},
         {Result::EXTRACT_RESULT_NOT_UNLOCKED, Result::EXTRACT_RESULT_DONE},
         out},
        {"-os wins over -o",
         {"-OS", "-o", out, second},
         {P{L"secret", {}}},
         {Wide(asked)},
         {Result::EXTRACT_RESULT_DONE},
         asked},
        {"unknown switch is ignored",
         {"-x", "-o", out, second},
         {P{L"secret", {}}},
         {},
         {Result::EXTRACT_RESULT_DONE},
         out},
        {"-d alone extracts nothing", {"-d"}, {}, {}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are emptied for each case, so a b.bin from an earlier case cannot satisfy
        // the exists check.
        for (const auto& folder : {out, asked}) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
        CScriptedDialogs script;
        script.passwords.assign(c.passwords.begin(), c.passwords.end());
        script.folders.assign(c.folders.begin(), c.folders.end());
        // A new app for each case, so nothing one case parsed or extracted carries into the next.
        CDesktopApp app(script, discard);
        ASSERT_TRUE(Start(app));
        std::vector<std::wstring> arguments;
        for (const auto& a : c.arguments) {
            arguments.push_back(Wide(a));
        }
        CVRAXPortableTivornCommandLineData data;
        ASSERT_TRUE(app.ProcessCommandLine(arguments, data));
        CExtractRequest request = data.Request();
        // Direct mode puts the items straight into the chosen folder, where the b.bin check looks,
        // instead of a per-container subfolder.
        request.folderMode = VRAXV3_EXTRACTOR_FOLDER_DIRECT;
        EXPECT_EQ(app.Extract(request), c.results);
        // An empty extractedInto means no file is expected on disk for this case.
        if (!c.extractedInto.empty()) {
            EXPECT_TRUE(std::filesystem::exists(c.extractedInto + "/b.bin"));
        }
        // The live settings stay as they were.
        EXPECT_EQ(app.GetCore()->GetSetting().extract.output.locationType, 1);
        // The stored output path also stays empty, so the -o folder served this run only.
        EXPECT_TRUE(app.GetCore()->GetSetting().extract.output.path.empty());
    }
}

// A request's own rules reach the engine for one run without touching the settings: its
// secrets are tried before any question, its rule for existing files is applied (keeping them
// is answered by the driver, not asked), and the engine reports where the items went and what
// was written or kept.
TEST_F(StartUpTest, RequestRulesAndOutcome) {
    const std::string out = dir.Path() + "/out";
    // prefill means the folder already holds the first container's items; asked holds the
    // questions other than info messages; written and kept are the engine's counts.
    struct CCase {
        const char* name;
        EXTRACT_EXISTING existing;
        bool prefill;
        std::vector<std::wstring> asked;
        Result result;
        std::uint64_t written, kept;
    };
    // The container holds two items: a fresh folder writes both (2, 0); after a prefill, keep
    // leaves both (0, 2) and replace writes both again (2, 0); ask raises one overwrite question
    // for a.txt, and with the scripted answer the run ends INTERRUPTED with nothing counted.
    const CCase cases[] = {
        {"new folder", EXTRACT_EXISTING_SETTINGS, false, {}, Result::EXTRACT_RESULT_DONE, 2, 0},
        {"keep, not asked", EXTRACT_EXISTING_KEEP, true, {}, Result::EXTRACT_RESULT_DONE, 0, 2},
        {"replace, not asked",
         EXTRACT_EXISTING_REPLACE,
         true,
         {},
         Result::EXTRACT_RESULT_DONE,
         2,
         0},
        {"ask",
         EXTRACT_EXISTING_ASK,
         true,
         {L"overwrite:a.txt"},
         Result::EXTRACT_RESULT_INTERRUPTED,
         0,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        // The prefill runs in a separate app with its own quiet dialogs, so its questions and
        // events stay out of the record checked below.
        if (c.prefill) {
            CScriptedDialogs quiet;
            CvraxPortableTivornApp app(quiet, discard);
            ASSERT_TRUE(Start(app));
            CExtractRequest fill;
            fill.containers = {Wide(first)};
            fill.output = EXTRACT_OUTPUT_FOLDER;
            fill.outputFolder = Wide(out);
            fill.folderMode = VRAXV3_EXTRACTOR_FOLDER_DIRECT;
            fill.password.Set(secure::STL::wstring(L"secret"));
            ASSERT_EQ(app.Extract(fill), std::vector<Result>{Result::EXTRACT_RESULT_DONE});
        }
        CScriptedDialogs script;
        CvraxPortableTivornApp app(script, discard);
        ASSERT_TRUE(Start(app));
        CExtractRequest request;
        request.containers = {Wide(first)};
        request.output = EXTRACT_OUTPUT_FOLDER;
        request.outputFolder = Wide(out);
        request.folderMode = VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER;
        request.existing = c.existing;
        request.password.Set(secure::STL::wstring(L"secret"));
        // With a prefill the mode turns direct so the run targets the very paths the prefill
        // wrote; otherwise subfolder mode extracts into out/first.
        if (c.prefill) {
            request.folderMode = VRAXV3_EXTRACTOR_FOLDER_DIRECT;
        }
        EXPECT_EQ(app.Extract(request), std::vector<Result>{c.result});
        std::vector<std::wstring> asked;
        for (const auto& call : script.Asked()) {
            // rfind with position 0 tests for the "info:" prefix, so informational messages are
            // dropped and only questions are compared.
            if (call.rfind(L"info:", 0) != 0) {
                asked.push_back(call);
            }
        }
        EXPECT_EQ(asked, c.asked); // no password question: the request's secret unlocked
        if (c.result == Result::EXTRACT_RESULT_DONE) {
            // The base folder is out itself in direct mode and out/first in subfolder mode.
            EXPECT_EQ(script.lastState.baseFolder, c.prefill ? Wide(out) : Wide(out + "/first"));
            EXPECT_EQ(script.lastState.outcome.writtenFiles, c.written);
            EXPECT_EQ(script.lastState.outcome.keptFiles, c.kept);
        }
        // The live settings stay as they were.
        EXPECT_EQ(app.GetCore()->GetSetting().extract.output.locationType, 1);
    }
}

// A file dropped on the window and the same file named on a command line are one job's
// requests: equal choices give the same questions, results and files; a drop without a file
// is the wizard, a command line without one extracts nothing.
TEST_F(StartUpTest, DropAndCommandLineAreOneJob) {
    // Sixty-four 'n' bytes are not a container, so opening it fails.
    const std::string notContainer = dir.Write("n.qbox", Bytes(64, 'n'));
    using P = CScriptedDialogs::CPassword;
    struct CCase {
        const char* name;
        std::vector<std::string> containers;
        std::vector<std::wstring> calls; // besides the progress events, for both namings
        std::vector<Result> results;
    };
    const CCase cases[] = {
        {"a container",
         {first},
         {L"password", L"started", L"ended"},
         {Result::EXTRACT_RESULT_DONE}},
        {"not a container",
         {notContainer},
         {L"error:" + LoadString(IDS_NOT_CONTAINER) + L"\n\n" + Wide(notContainer)},
         {Result::EXTRACT_RESULT_OPEN_FAILED}},
    };
    for (const auto& c : cases) {
        // Each case runs twice with the same request except for how the file was named, and both
        // runs must give the same calls and results.
        for (const EXTRACT_NAMED named : {EXTRACT_NAMED_COMMAND_LINE, EXTRACT_NAMED_WINDOW}) {
            SCOPED_TRACE(std::string(c.name) + (named == EXTRACT_NAMED_WINDOW ? ", drop" : ""));
            // The naming's number gives each run its own folder, so the second run cannot find the
            // first run's files.
            const std::string out = dir.Path() + "/out" + std::to_string(named);
            std::filesystem::remove_all(out);
            CScriptedDialogs script;
            // One password is scripted; for the non-container it is never asked for, as opening
            // fails first and the only call is the error.
            script.passwords = {P{L"secret", {}}};
            CvraxPortableTivornApp app(script, discard);
            ASSERT_TRUE(Start(app));
            CExtractRequest request;
            request.named = named;
            for (const auto& container : c.containers) {
                request.containers.push_back(Wide(container));
            }
            request.output = EXTRACT_OUTPUT_FOLDER;
            request.outputFolder = Wide(out);
            request.folderMode = VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER;
            EXPECT_EQ(app.Extract(request), c.results);
            std::vector<std::wstring> calls;
            for (const auto& call : script.calls) {
                // Progress and hash events are dropped, so the comparison covers questions, errors
                // and the start and end events.
                if (call != L"progress" && call != L"hash") {
                    calls.push_back(call);
                }
            }
            EXPECT_EQ(calls, c.calls);
            if (c.results[0] == Result::EXTRACT_RESULT_DONE) {
                EXPECT_TRUE(std::filesystem::exists(out + "/first/b.bin"));
            }
        }
    }
    // A request with no container: dropped on the window it opens the wizard and yields one
    // result; named on a command line it yields none and calls no dialog.
    for (const EXTRACT_NAMED named : {EXTRACT_NAMED_COMMAND_LINE, EXTRACT_NAMED_WINDOW}) {
        CScriptedDialogs script;
        CvraxPortableTivornApp app(script, discard);
        ASSERT_TRUE(Start(app));
        CExtractRequest request;
        request.named = named;
        const auto results = app.Extract(request);
        EXPECT_EQ(results.size(), named == EXTRACT_NAMED_WINDOW ? 1u : 0u);
        EXPECT_EQ(script.calls, named == EXTRACT_NAMED_WINDOW ? std::vector<std::wstring>{L"wizard"}
                                                              : std::vector<std::wstring>{});
    }
}

// A missing file, a non-container and a folder, each named after a good file: ProcessCommandLine
// fails with one error naming the bad path and leaves no files, not even the good first one.
TEST_F(StartUpTest, BadFileOnTheCommandLineStopsEverything) {
    const std::string missing = dir.Path() + "/missing.qbox";
    const std::string notContainer = dir.Write("n.qbox", Bytes(40, 'n'));
    for (const auto& bad : {missing, notContainer, dir.Path() + "/out"}) {
        CScriptedDialogs script;
        CDesktopApp app(script, discard);
        ASSERT_TRUE(Start(app));
        CVRAXPortableTivornCommandLineData data;
        EXPECT_FALSE(app.ProcessCommandLine({Wide(first), Wide(bad)}, data));
        ASSERT_EQ(script.errors.size(), 1u);
        EXPECT_NE(script.errors[0].find(Wide(bad)), std::wstring::npos);
        EXPECT_TRUE(data.files.empty());
    }
}

// Garbage in the settings file makes InitializeCore ask the discard question once with the
// unreadable-settings text; on no it fails and the file stays, on yes it succeeds and the file is
// gone.
TEST_F(StartUpTest, UnreadableSettingsAreDiscardedOnlyOnYes) {
    for (const bool yes : {false, true}) {
        // Written anew each pass, so each run meets the same unreadable file whatever the previous
        // pass left.
        std::ofstream(dir.Path() + "/vraxtv.dat") << "not a settings file";
        discard.answer = yes;
        discard.asked.clear();
        CvraxPortableTivornApp app(dialogs, discard);
        // CreateCore is called on its own, not through Start, because this pass checks
        // InitializeCore's result by itself.
        ASSERT_TRUE(app.CreateCore(paths));
        EXPECT_EQ(app.InitializeCore(), yes);
        EXPECT_EQ(discard.asked, std::vector<std::wstring>{LoadString(IDS_SETTINGS_UNREADABLE)});
        EXPECT_EQ(std::filesystem::exists(dir.Path() + "/vraxtv.dat"), !yes);
    }
}
