/*
 * Tests the desktop command-line parser through a fixture that makes three one-byte files in a
 * per-process temporary folder. The fixture hands the parser a check callback that fails only for
 * names ending in bad.qbox. Parse seeds outputFolder with a stale value, runs the parser, and
 * copies its error flag and text into fixture fields, so each test reads both the returned data
 * and the error state. The cases check mode, files, output folder and selection flag for each
 * argument list, that a failing file clears everything collected, and that relative paths come
 * back absolute.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/desktop/CVRAXPortableTivornCommandLineParser.h"
#include "library/utility/VRAXV3Error.h"

using namespace VRAX::PortableTivorn;
namespace fs = std::filesystem;

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID in the folder name keeps test processes that run at the same time from
        // sharing or removing each other's files.
        dir = fs::temp_directory_path() / ("tivorn-cmd-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // The contents do not matter to the callback, which judges by name alone; the files must
        // exist because a missing file gives an access error, as missing.qbox shows below.
        std::ofstream(dir / "a.qbox") << "a";
        std::ofstream(dir / "b.qbox") << "b";
        std::ofstream(dir / "bad.qbox") << "x";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Gives the full wide path of a name inside the folder, the form the cases expect the parser
    // to store in files.
    std::wstring P(const char* name) const { return (dir / name).wstring(); }

    // Every file is a container except bad.qbox.
    CVRAXPortableTivornCommandLineData Parse(const std::vector<std::wstring>& args) {
        CVRAXPortableTivornCommandLineData data;
        // A non-empty start value shows that the parser resets the data: the cases without an
        // effective -o expect an empty outputFolder, not "stale".
        data.outputFolder = L"stale";
        // An empty optional accepts the path; a detail with VRAXV3_E_NOT_ARCHIVE, zero and the
        // path rejects it.
        CVRAXPortableTivornCommandLineParser parser(data, [](const std::wstring& path) {
            std::optional<CErrorDetail> failure;
            if (path.ends_with(L"bad.qbox")) {
                failure = CErrorDetail{VRAXV3_E_NOT_ARCHIVE, 0, path};
            }
            return failure;
        });
        parser.Parse(args);
        // The parser is local to Parse, so its error state is copied out before it goes away.
        error = parser.HasError();
        errorText = parser.GetErrorText();
        return data;
    }

    fs::path dir;
    bool error = false;
    std::wstring errorText;
};

} // namespace

TEST_F(CommandLineTest, SwitchesAndFiles) {
    using D = CVRAXPortableTivornCommandLineData;
    struct Case {
        const char* name;
        std::vector<std::wstring> args;
        int mode;
        std::vector<std::wstring> files;
        std::wstring output;
        int select;
    };
    // Switch letters are matched in either case ("-O", "-OS"); a trailing "-o" with no value
    // changes nothing; "-O /out" without files sets the folder but leaves MODE_NONE; an unknown
    // switch is skipped.
    const Case cases[] = {
        {"nothing", {}, D::MODE_NONE, {}, L"", 0},
        {"file alone extracts", {P("a.qbox")}, D::MODE_EXTRACT, {P("a.qbox")}, L"", 0},
        {"d alone", {L"-d"}, D::MODE_EXTRACT, {}, L"", 0},
        {"o folder two files",
         {L"-o", L"/out", P("a.qbox"), P("b.qbox")},
         D::MODE_EXTRACT,
         {P("a.qbox"), P("b.qbox")},
         L"/out",
         0},
        {"os and o", {L"-OS", L"-o", L"/x", P("a.qbox")}, D::MODE_EXTRACT, {P("a.qbox")}, L"/x", 1},
        {"o last has no effect", {P("a.qbox"), L"-o"}, D::MODE_EXTRACT, {P("a.qbox")}, L"", 0},
        {"o without file", {L"-O", L"/out"}, D::MODE_NONE, {}, L"/out", 0},
        {"unknown switch ignored", {L"-zz", P("a.qbox")}, D::MODE_EXTRACT, {P("a.qbox")}, L"", 0},
    };
    // Each case gets fresh data from Parse, and the case name is streamed with every check so a
    // failure names its row.
    for (const auto& c : cases) {
        const auto data = Parse(c.args);
        EXPECT_FALSE(error) << c.name;
        EXPECT_EQ(data.mode, c.mode) << c.name;
        EXPECT_EQ(data.files, c.files) << c.name;
        EXPECT_EQ(data.outputFolder, c.output) << c.name;
        EXPECT_EQ(data.selectOutput, c.select) << c.name;
    }
}

TEST_F(CommandLineTest, FirstBadFileResetsEverything) {
    // The bad file sits between two good ones, yet mode, files and output folder all end up
    // cleared, including a.qbox, which was read before it.
    auto data = Parse({L"-o", L"/out", P("a.qbox"), P("bad.qbox"), P("b.qbox")});
    EXPECT_TRUE(error);
    // The expected text is the not-an-archive message, one blank line, then the failing path.
    EXPECT_EQ(errorText, L"Quelboxのファイルではありません\n\n" + P("bad.qbox"));
    EXPECT_EQ(data.mode, 0);
    EXPECT_TRUE(data.files.empty());
    EXPECT_TRUE(data.outputFolder.empty());

    data = Parse({P("a.qbox"), P("missing.qbox")});
    EXPECT_TRUE(error);
    EXPECT_NE(errorText.find(P("missing.qbox")), std::wstring::npos);
    // rfind at position 0 tests that the text starts with the access-error message.
    EXPECT_EQ(errorText.rfind(L"ファイルアクセスエラーが発生しました\n", 0), 0u);

    data = Parse({L""}); // an empty argument is a path error, not a hang
    EXPECT_TRUE(error);
}

// The current folder is put in front; "." parts go, ".." stays for the kernel.
TEST_F(CommandLineTest, RelativePathsBecomeFullPaths) {
    const auto cwd = fs::current_path();
    // Changes the working folder of the whole process, so it is restored before any ASSERT can end
    // the test early.
    fs::current_path(dir);
    const std::wstring here = fs::current_path().wstring();
    // Trace: "../tivorn-cmd-<pid>/./a.qbox" becomes here + "/../tivorn-cmd-<pid>/a.qbox", with
    // only the "." part removed.
    const auto data = Parse({L"../" + dir.filename().wstring() + L"/./a.qbox"});
    fs::current_path(cwd);
    // An ASSERT, because files[0] is read next.
    ASSERT_EQ(data.files.size(), 1u);
    EXPECT_EQ(data.files[0], here + L"/../" + dir.filename().wstring() + L"/a.qbox");
}
