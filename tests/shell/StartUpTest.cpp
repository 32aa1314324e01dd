#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/shell/CvraxPortableTivornApp.h"
#include "app/utility/StringTable.h"
#include "library/utility/StringConvert.h"
#include "tests/shell/CScriptedDialogs.h"
#include "tests/support/CContainerWriter.h"

using namespace tivorn::test;
using namespace VRAX::PortableTivorn;
using Result = CVRAXPortableTivornExtractManager::EXTRACT_RESULT;

namespace {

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
        paths.thisPcKeyFile = Wide(dir.Path() + "/none/key.dat");
        paths.userKeyIdFile = Wide(dir.Path() + "/none/id");
        first = dir.Write("first.qbox", PasswordContainer().Build());
        second = dir.Write("second.qbox", PasswordContainer().Build());
        for (const char* name : {"out", "asked"}) {
            std::filesystem::create_directories(dir.Path() + "/" + name);
        }
    }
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
    struct CCase {
        const char* name;
        std::vector<std::string> arguments;
        std::vector<std::optional<P>> passwords;
        std::vector<std::optional<std::wstring>> folders;
        std::vector<Result> results;
        std::string extractedInto; // the second file's folder when it was extracted
    };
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
        for (const auto& folder : {out, asked}) {
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
        }
        CScriptedDialogs script;
        script.passwords.assign(c.passwords.begin(), c.passwords.end());
        script.folders.assign(c.folders.begin(), c.folders.end());
        CvraxPortableTivornApp app(script, discard);
        ASSERT_TRUE(Start(app));
        std::vector<std::wstring> arguments;
        for (const auto& a : c.arguments) {
            arguments.push_back(Wide(a));
        }
        CVRAXPortableTivornCommandLineData data;
        ASSERT_TRUE(app.ProcessCommandLine(arguments, data));
        VRAX::CExtractOptionSetting direct;
        direct.autoCreateFolder = VRAX::SETTING_OFF;
        app.SetOptionOverrides(&direct);
        EXPECT_EQ(app.ExtractFilesFromCommandLine(data), c.results);
        if (!c.extractedInto.empty()) {
            EXPECT_TRUE(std::filesystem::exists(c.extractedInto + "/b.bin"));
        }
        // The live settings stay as they were.
        EXPECT_EQ(app.GetCore()->GetSetting().extract.output.locationType, 1);
        EXPECT_TRUE(app.GetCore()->GetSetting().extract.output.path.empty());
    }
}

TEST_F(StartUpTest, BadFileOnTheCommandLineStopsEverything) {
    const std::string missing = dir.Path() + "/missing.qbox";
    const std::string notContainer = dir.Write("n.qbox", Bytes(40, 'n'));
    for (const auto& bad : {missing, notContainer, dir.Path() + "/out"}) {
        CScriptedDialogs script;
        CvraxPortableTivornApp app(script, discard);
        ASSERT_TRUE(Start(app));
        CVRAXPortableTivornCommandLineData data;
        EXPECT_FALSE(app.ProcessCommandLine({Wide(first), Wide(bad)}, data));
        ASSERT_EQ(script.errors.size(), 1u);
        EXPECT_NE(script.errors[0].find(Wide(bad)), std::wstring::npos);
        EXPECT_TRUE(data.files.empty());
    }
}

TEST_F(StartUpTest, UnreadableSettingsAreDiscardedOnlyOnYes) {
    for (const bool yes : {false, true}) {
        std::ofstream(dir.Path() + "/vraxtv.dat") << "not a settings file";
        discard.answer = yes;
        discard.asked.clear();
        CvraxPortableTivornApp app(dialogs, discard);
        ASSERT_TRUE(app.CreateCore(paths));
        EXPECT_EQ(app.InitializeCore(), yes);
        EXPECT_EQ(discard.asked, std::vector<std::wstring>{LoadString(IDS_SETTINGS_UNREADABLE)});
        EXPECT_EQ(std::filesystem::exists(dir.Path() + "/vraxtv.dat"), !yes);
    }
}
