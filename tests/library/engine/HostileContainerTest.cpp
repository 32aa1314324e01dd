// Crafted containers and interrupted runs: deep folder chains, names that differ only in an
// unpaired surrogate, killed and cancelled extractions, damaged bodies on a small disk and
// the permissions of replaced files.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "library/engine/ExtractorProtocol.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/library/engine/ExtractorTestSupport.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/TestStreams.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

// 2024-01-17 21:20:00 UTC, the writer's default item time, in seconds since 1970.
constexpr time_t ITEM_SECONDS = 1705526400;

CWriterItem Item(const std::wstring& name, std::uint64_t parent, bool folder, Bytes content = {}) {
    CWriterItem item;
    item.name = name;
    item.parentId = parent;
    item.folder = folder;
    item.attributes = folder ? 0x10 : 0x20;
    item.content = std::move(content);
    return item;
}

std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

time_t ModifiedAt(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mtim.tv_sec : -1;
}

class HostileContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureLibrary();
        m_out = m_dir.Path() + "/out";
    }
    std::uint32_t Extract(CContainerWriter& writer, const CExtractSettings& settings = {},
                          const std::string& name = "c.qbox") {
        return ExtractContainer(writer, m_dir, name, m_out, settings, m_record);
    }

    CTempDir m_dir;
    std::string m_out;
    CExtractionRecord m_record;
};

// A chain of nested folders with files at the bottom and, listed after the whole chain, in
// its middle; run with a low descriptor limit so that the folders kept open along the chain
// must be closed and reopened.
TEST_F(HostileContainerTest, DeepFolderChainUnderALowDescriptorLimit) {
    constexpr std::uint64_t DEPTH = 300;
    CContainerWriter writer;
    std::string path = m_out;
    std::vector<std::string> folders;
    for (std::uint64_t level = 1; level <= DEPTH; ++level) {
        writer.items.push_back(Item(L"L" + std::to_wstring(level), level - 1, true));
        path += "/L" + std::to_string(level);
        folders.push_back(path);
    }
    writer.items.push_back(Item(L"bottom.txt", DEPTH, false, Bytes{'b'}));
    writer.items.push_back(Item(L"side", 0, true));                      // back to the top
    writer.items.push_back(Item(L"middle.txt", 150, false, Bytes{'m'})); // into the chain again
    writer.items.push_back(Item(L"deep.txt", 299, false, Bytes{'d'}));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 96;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    const std::uint32_t result = Extract(writer);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_EQ(result, VRAXV3_OK);

    EXPECT_EQ(ReadFile(folders[DEPTH - 1] + "/bottom.txt"), Bytes{'b'});
    EXPECT_EQ(ReadFile(folders[149] + "/middle.txt"), Bytes{'m'});
    EXPECT_EQ(ReadFile(folders[298] + "/deep.txt"), Bytes{'d'});
    EXPECT_EQ(Entries(folders[149]), (std::set<std::string>{"L151", "middle.txt"}));
    EXPECT_EQ(Entries(m_out), (std::set<std::string>{"L1", "side"}));
    // Folder times are applied after their content, at every depth.
    for (const std::size_t level : {0, 1, 63, 149, 298, 299}) {
        EXPECT_EQ(ModifiedAt(folders[level]), ITEM_SECONDS) << level;
    }
}

// Folders made by the run hold only what the run wrote; a name that comes again there is
// still an existing file (asked about), at the top of a new output folder and further down.
TEST_F(HostileContainerTest, NamesRepeatedInFoldersMadeByTheRunAreStillFound) {
    CContainerWriter writer;
    writer.items.push_back(Item(L"A", 0, true));
    writer.items.push_back(Item(L"x.txt", 1, false, Bytes{'1'}));
    writer.items.push_back(Item(L"x.txt", 1, false, Bytes{'2'}));
    writer.items.push_back(Item(L"t.txt", 0, false, Bytes{'a'}));
    writer.items.push_back(Item(L"t.txt", 0, false, Bytes{'b'}));
    writer.items.push_back(Item(L"A", 0, true)); // the same folder again: nothing to ask
    writer.items.push_back(Item(L"y.txt", 6, false, Bytes{'y'}));
    m_record.onQuestion = [](auto& manager) {
        manager.SetResponse(VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO);
    };
    ASSERT_EQ(Extract(writer, {VRAXV3_EXTRACTOR_OVERWRITE_ASK, VRAXV3_EXTRACTOR_FOLDER_DIRECT}),
              VRAXV3_OK);
    EXPECT_EQ(m_record.questions.size(), 2u);
    EXPECT_EQ(ReadFile(m_out + "/A/x.txt"), Bytes{'1'});
    EXPECT_EQ(ReadFile(m_out + "/t.txt"), Bytes{'a'});
    EXPECT_EQ(Entries(m_out + "/A"), (std::set<std::string>{"x.txt", "y.txt"}));
    EXPECT_EQ(ModifiedAt(m_out + "/A"), ITEM_SECONDS);
}

// Windows allows names holding a UTF-16 surrogate that is not part of a pair; two such
// names must stay two files, each in a distinct and stable file-system name.
TEST_F(HostileContainerTest, NamesDifferingInAnUnpairedSurrogateStayApart) {
    const std::wstring high(L"a\xD800", 2);
    const std::wstring low(L"a\xDC00", 2);
    const std::wstring folder(L"f\xDBFF", 2);
    CContainerWriter writer;
    writer.items.push_back(Item(high, 0, false, Bytes{'1'}));
    writer.items.push_back(Item(low, 0, false, Bytes{'2'}));
    writer.items.push_back(Item(L"a\xFFFD", 0, false, Bytes{'3'}));
    writer.items.push_back(Item(folder, 0, true));
    writer.items.push_back(Item(high, 4, false, Bytes{'4'}));
    for (const auto overwrite :
         {VRAXV3_EXTRACTOR_OVERWRITE_REPLACE, VRAXV3_EXTRACTOR_OVERWRITE_ASK}) {
        // replace silently; ask, keeping all
        SCOPED_TRACE(overwrite);
        std::filesystem::remove_all(m_out);
        m_record = CExtractionRecord();
        m_record.onQuestion = [](auto& manager) {
            manager.SetResponse(VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO_ALL);
        };
        ASSERT_EQ(Extract(writer, {overwrite, VRAXV3_EXTRACTOR_FOLDER_DIRECT}), VRAXV3_OK);
        EXPECT_EQ(ReadFile(m_out + "/a\xED\xA0\x80"), Bytes{'1'});
        EXPECT_EQ(ReadFile(m_out + "/a\xED\xB0\x80"), Bytes{'2'});
        EXPECT_EQ(ReadFile(m_out + "/a\xEF\xBF\xBD"), Bytes{'3'});
        EXPECT_EQ(ReadFile(m_out + "/f\xED\xAF\xBF/a\xED\xA0\x80"), Bytes{'4'});
        EXPECT_EQ(Entries(m_out).size(), 4u);
        EXPECT_TRUE(m_record.questions.empty());
    }
}

// A replaced file keeps its permissions; the read-only attribute still takes write
// permission away; a new file follows the umask.
TEST_F(HostileContainerTest, ReplacedFileKeepsItsPermissions) {
    struct CModeCase {
        const char* name;
        int existing; // -1: no file there
        bool readOnly;
        mode_t expected;
    };
    const mode_t mask = ::umask(022);
    const CModeCase cases[] = {
        {"private file", 0600, false, 0600},         {"executable", 0750, false, 0750},
        {"private and read-only", 0600, true, 0400}, {"new file", -1, false, 0644},
        {"new read-only file", -1, true, 0444},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(m_out);
        std::filesystem::create_directories(m_out);
        const std::string target = m_out + "/f.txt";
        if (c.existing >= 0) {
            CTempDir scratch;
            std::filesystem::copy_file(scratch.Write("x", Bytes{'o'}), target);
            ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(c.existing)), 0);
        }
        CContainerWriter writer;
        writer.items.push_back(Item(L"f.txt", 0, false, Bytes{'n'}));
        writer.items[0].attributes = c.readOnly ? 0x21 : 0x20;
        ASSERT_EQ(Extract(writer), VRAXV3_OK);
        struct stat st {};
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.expected);
        EXPECT_EQ(ReadFile(target), Bytes{'n'});
    }
    ::umask(mask);
}

// Whether files without a name can be made in the folder (O_TMPFILE).
bool UnnamedFilesIn(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    return true;
}

// A process killed while it writes a file leaves the file's own name as it was (absent or the
// old file). A new file, written without a name where the file system allows it, leaves
// nothing; a replacing one leaves a temporary name beside it, which the next extraction into
// that folder removes.
TEST_F(HostileContainerTest, KilledExtractionLeavesOnlyATemporaryThatTheNextRunRemoves) {
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "replacing a file" : "new file");
        std::filesystem::remove_all(m_out);
        std::filesystem::create_directories(m_out);
        if (replacing) {
            CTempDir scratch;
            std::filesystem::copy_file(scratch.Write("x", Bytes{'o', 'l', 'd'}),
                                       m_out + "/large.bin");
        }
        CContainerWriter writer;
        writer.items.push_back(Item(L"large.bin", 0, false, Bytes(4 << 20, 7)));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            m_record.onWritten = [](auto&, std::size_t count) {
                if (count == 8) {
                    ::raise(SIGKILL);
                }
            };
            ExtractContainer(writer, m_dir, "k.qbox", m_out, {}, m_record);
            ::_exit(0); // not killed: the test below fails
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        std::set<std::string> left = Entries(m_out);
        if (replacing) {
            EXPECT_EQ(ReadFile(m_out + "/large.bin"), (Bytes{'o', 'l', 'd'}));
            left.erase("large.bin");
        } else if (UnnamedFilesIn(m_out)) {
            EXPECT_TRUE(left.empty()) << *left.begin();
            continue;
        }
        ASSERT_EQ(left.size(), 1u);
        const std::string temporary = *left.begin();
        EXPECT_EQ(temporary.rfind(".tivorn-", 0), 0u) << temporary;
        EXPECT_EQ(temporary.substr(temporary.size() - 5), ".part");

        // Not ours (another prefix) or not a regular file: left alone.
        CTempDir scratch;
        const std::string foreign = ".other-" + temporary.substr(8);
        std::filesystem::copy_file(scratch.Write("x", Bytes{'f'}), m_out + "/" + foreign);
        const std::string folderLike = temporary.substr(0, temporary.rfind('-') + 1) + "999.part";
        std::filesystem::create_directory(m_out + "/" + folderLike);

        CContainerWriter next;
        next.items.push_back(Item(L"next.txt", 0, false, Bytes{'n'}));
        m_record = CExtractionRecord();
        ASSERT_EQ(Extract(next, {}, "n.qbox"), VRAXV3_OK);
        std::set<std::string> expected{"next.txt", foreign, folderLike};
        if (replacing) {
            expected.insert("large.bin");
        }
        EXPECT_EQ(Entries(m_out), expected);
    }
}

// A name taken by someone else while its new file is written is replaced by the file when it
// is complete, and nothing else is left beside it.
TEST_F(HostileContainerTest, NameTakenWhileTheNewFileIsWrittenIsReplaced) {
    std::filesystem::create_directories(m_out);
    CContainerWriter writer;
    writer.items.push_back(Item(L"late.bin", 0, false, Bytes(40000, 5)));
    const std::string path = m_out + "/late.bin";
    m_record.onWritten = [path](auto&, std::size_t count) {
        if (count == 1) {
            CTempDir scratch;
            std::filesystem::copy_file(scratch.Write("x", Bytes{'i', 'n'}), path);
        }
    };
    ASSERT_EQ(Extract(writer, {}, "l.qbox"), VRAXV3_OK);
    EXPECT_EQ(ReadFile(path), Bytes(40000, 5));
    EXPECT_EQ(Entries(m_out), std::set<std::string>{"late.bin"});
}

// A cancel requested from a signal handler ends the run at its next event and removes the
// file being written.
std::atomic<VRAX::IExtractorManager*> g_manager{nullptr};

TEST_F(HostileContainerTest, CancelFromASignalHandlerRemovesTheFileBeingWritten) {
    struct sigaction action {};
    struct sigaction saved {};
    action.sa_handler = [](int) {
        if (auto* manager = g_manager.load()) {
            manager->Cancel();
        }
    };
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &saved), 0);
    CContainerWriter writer;
    writer.items.push_back(Item(L"large.bin", 0, false, Bytes(4 << 20, 7)));
    m_record.onWritten = [](auto& manager, std::size_t count) {
        if (count == 8) {
            g_manager = &manager;
            ::raise(SIGUSR1);
        }
    };
    const std::uint32_t result = ExtractContainer(writer, m_dir, "c.qbox", m_out, {}, m_record);
    g_manager = nullptr;
    ::sigaction(SIGUSR1, &saved, nullptr);
    EXPECT_EQ(result, VRAXV3_E_CANCEL);
    EXPECT_TRUE(std::filesystem::is_empty(m_out));
}

// A compressed body that claims far more than the disk holds but ends after 1 MiB is damage,
// found before the disk is full.
TEST_F(HostileContainerTest, DamagedLargeCompressedItemOnASmallDiskIsReportedAsDamage) {
    std::filesystem::create_directories(m_out);
    if (::mount("tivorn-test", m_out.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=16m") != 0) {
        GTEST_SKIP() << "cannot mount a 16 MiB tmpfs for the output folder (needs root): "
                     << std::strerror(errno);
    }
    CContainerWriter writer;
    writer.compress = true;
    CWriterItem item = Item(L"f.bin", 0, false, Bytes(64 << 20, 0));
    item.stored = ZlibStream(Bytes(1 << 20, 0));
    item.stored.resize(70000); // long enough for the claimed size to be possible
    writer.items.push_back(item);
    const std::uint32_t result = Extract(writer);
    const bool empty = std::filesystem::is_empty(m_out);
    ::umount2(m_out.c_str(), MNT_DETACH);
    EXPECT_EQ(result, VRAXV3_E_BROKEN_FILE);
    EXPECT_TRUE(empty);
}

} // namespace
