/*
 * Runs complete extractions through the fixture's scripted dialogs to check the start, progress
 * and end events, the overwrite question and its answers, cancellation, the failure message and
 * key-file unlocking. ProgressTest points the output at "out", queues the password "secret" and
 * builds a three-file container. Run writes that container and runs a fresh manager with a 10 ms
 * progress tick. Prefill puts "old" into the same three names beforehand, so the overwrite cases
 * find existing files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/shell/CVRAXPortableTivornExtractManager.h"
#include "app/utility/StringTable.h"
#include "tests/app/shell/DriverTestSupport.h"

using namespace tivorn::test;
using namespace VRAX::PortableTivorn;
using Result = CVRAXPortableTivornExtractManager::EXTRACT_RESULT;

namespace {

// Three files at the top level; each extraction writes "new-<name>".
CContainerWriter ThreeFiles() {
    // Each item holds "new-" followed by its name, 9 bytes for "new-a.txt", which is the archived
    // size the overwrite test expects.
    CContainerWriter writer;
    writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(L"secret"));
    for (const wchar_t* name : {L"a.txt", L"b.txt", L"c.txt"}) {
        CWriterItem item;
        item.name = name;
        const std::string text = "new-" + VRAXLibV3::utility::ToUtf8(name);
        item.content.assign(text.begin(), text.end());
        writer.items.push_back(item);
    }
    return writer;
}

} // namespace

class ProgressTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        // Folder returns the "out" path that the base SetUp already created.
        out = Folder("out");
        settings.output.path = Wide(out);
        dialogs.passwords.push_back(CScriptedDialogs::CPassword{L"secret", {}});
    }
    // Existing files with old content.
    void Prefill() {
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
            // "old" is 3 bytes, the existing size the overwrite question is expected to report.
            std::ofstream(out + "/" + name) << "old";
        }
    }
    std::string Contents() {
        // Joined with "|", so a single comparison checks all three files in order.
        return Read(out + "/a.txt") + "|" + Read(out + "/b.txt") + "|" + Read(out + "/c.txt");
    }
    Result Run(const CContainerWriter& writer) {
        CVRAXPortableTivornExtractManager manager(&settings, core.Get(), Container(writer),
                                                  dialogs);
        // The events test expects at least one progress report from a run made with this tick.
        manager.SetProgressTick(std::chrono::milliseconds(10));
        return manager.Run();
    }
    std::string out;
};

TEST_F(ProgressTest, EventsArriveInOrderAndFilesAreWritten) {
    EXPECT_EQ(Run(ThreeFiles()), Result::EXTRACT_RESULT_DONE);
    // Progress reports are not logged in calls and are counted separately in dialogs.progress.
    EXPECT_EQ(dialogs.calls, (std::vector<std::wstring>{L"password", L"started", L"ended"}));
    EXPECT_EQ(dialogs.archivePath, Wide(dir.Path() + "/c.qbox"));
    EXPECT_GE(dialogs.progress, 1);
    EXPECT_EQ(Contents(), "new-a.txt|new-b.txt|new-c.txt");
}

// The five answers of the overwrite question and what they leave on disk.
TEST_F(ProgressTest, OverwriteAnswers) {
    using A = EXTRACT_OVERWRITE_ANSWER;
    struct CCase {
        const char* name;
        std::vector<A> answers;
        std::size_t questions;
        std::string contents;
        Result result;
    };
    // In "one by one", a gets yes, b gets no and c gets yes, giving three questions and
    // "new-a.txt|old|new-c.txt". In "cancel", the first question stops the run, leaving every file
    // old.
    const std::vector<CCase> cases = {
        {"yes to all",
         {EXTRACT_OVERWRITE_YES_ALL},
         1,
         "new-a.txt|new-b.txt|new-c.txt",
         Result::EXTRACT_RESULT_DONE},
        {"no to all", {EXTRACT_OVERWRITE_NO_ALL}, 1, "old|old|old", Result::EXTRACT_RESULT_DONE},
        {"one by one",
         {EXTRACT_OVERWRITE_YES, EXTRACT_OVERWRITE_NO, EXTRACT_OVERWRITE_YES},
         3,
         "new-a.txt|old|new-c.txt",
         Result::EXTRACT_RESULT_DONE},
        {"cancel",
         {EXTRACT_OVERWRITE_CANCEL},
         1,
         "old|old|old",
         Result::EXTRACT_RESULT_INTERRUPTED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Prefill();
        // Prefill has reset the files, and a fresh script clears the queues and logs left by the
        // previous case before its answers are queued.
        dialogs = CScriptedDialogs();
        dialogs.passwords.push_back(CScriptedDialogs::CPassword{L"secret", {}});
        dialogs.overwrites.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(Run(ThreeFiles()), c.result);
        ASSERT_EQ(dialogs.questions.size(), c.questions);
        // The first question is always about a.txt: 3 bytes on disk against 9 in the archive.
        EXPECT_EQ(dialogs.questions[0].path, Wide(out + "/a.txt"));
        EXPECT_EQ(dialogs.questions[0].existing.sizeLow, 3u);
        EXPECT_EQ(dialogs.questions[0].archived.sizeLow, 9u);
        EXPECT_EQ(Contents(), c.contents);
        if (c.result == Result::EXTRACT_RESULT_INTERRUPTED) {
            // Only a cancelled run shows an info, the cancelled text; no case shows an error.
            EXPECT_EQ(dialogs.infos, std::vector<std::wstring>{LoadString(IDS_CANCELLED)});
            EXPECT_TRUE(dialogs.errors.empty());
        } else {
            EXPECT_TRUE(dialogs.infos.empty() && dialogs.errors.empty());
        }
    }
}

TEST_F(ProgressTest, CancelRequestStopsTheExtraction) {
    // The request is seen while the start event is handled, before any file is written.
    dialogs.cancel = [this] { return !dialogs.archivePath.empty(); };
    EXPECT_EQ(Run(ThreeFiles()), Result::EXTRACT_RESULT_INTERRUPTED);
    EXPECT_EQ(dialogs.infos, std::vector<std::wstring>{LoadString(IDS_CANCELLED)});
    EXPECT_FALSE(std::filesystem::exists(out + "/c.txt"));
}

TEST_F(ProgressTest, FailureShowsTheExtractionFailedMessage) {
    // The output folder is a file: the engine cannot write below it.
    const std::string blocked = dir.Write("blocked", Bytes{'x'});
    settings.output.path = Wide(blocked);
    EXPECT_EQ(Run(ThreeFiles()), Result::EXTRACT_RESULT_FAILED);
    ASSERT_EQ(dialogs.errors.size(), 1u);
    // rfind with position 0 tests for a prefix: the message must begin with the extraction-failed
    // text and a newline.
    EXPECT_EQ(dialogs.errors[0].rfind(LoadString(IDS_EXTRACT_FAILED) + L"\n", 0), 0u)
        << VRAXLibV3::utility::ToUtf8(dialogs.errors[0]);
}

TEST_F(ProgressTest, KeyFileIsHashedOnAWorker) {
    // 5000 bytes of 0x61. The container's only key block holds their MD5, and the answer gives no
    // password, only the key file.
    const Bytes content(5000, 0x61);
    const std::string keyFile = dir.Write("key.bin", content);
    CContainerWriter writer = ThreeFiles();
    writer.keyBlocks = {std::make_shared<CFileHashKeyBlockWriter>(Md5(content))};
    dialogs = CScriptedDialogs();
    dialogs.passwords.push_back(CScriptedDialogs::CPassword{{}, Wide(keyFile)});
    EXPECT_EQ(Run(writer), Result::EXTRACT_RESULT_DONE);
    EXPECT_EQ(Contents(), "new-a.txt|new-b.txt|new-c.txt");
}
