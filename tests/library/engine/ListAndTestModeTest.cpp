#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <optional>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "library/core/CFactory.h"
#include "library/core/ObjectCall.h"
#include "library/engine/ExtractorProtocol.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/library/engine/ExtractorTestSupport.h"
#include "tests/support/CTestPasswordDecoder.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/TestStreams.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

// AES: a read-ahead chunk is 64 working buffers of 16 KiB.
constexpr std::size_t CHUNK = 64 * 16 * 1024;

struct CSeenItem {
    std::uint32_t event;
    std::wstring path;
    std::uint64_t size, stored, writeTime;
    std::uint32_t attributes;
    std::wstring hostPath;
    std::uint32_t systemError;
    bool endsRun;
};

struct CModeRun {
    std::vector<CSeenItem> items;
    VRAX::IExtractorManager* manager = nullptr;
    bool cancelOnWrite = false;
};

CModeRun* g_run = nullptr;

void Callback(std::uint32_t, std::uint32_t event, void* sender) {
    if (event == VRAXV3_EXTRACTOR_EVENT_START) {
        g_run->manager = static_cast<VRAX::IExtractorManager*>(sender);
    } else if (event == VRAXV3_EXTRACTOR_EVENT_ITEM ||
               event == VRAXV3_EXTRACTOR_EVENT_DAMAGED_ITEM ||
               event == VRAXV3_EXTRACTOR_EVENT_WRITTEN_ITEM ||
               event == VRAXV3_EXTRACTOR_EVENT_FAILED_ITEM ||
               event == VRAXV3_EXTRACTOR_EVENT_RENAMED_ITEM) {
        const auto& item = *static_cast<const VRAXV3_EXTRACTOR_ITEM*>(sender);
        g_run->items.push_back({event, item.path, item.size, item.storedSize, item.writeTime,
                                item.attributes, item.hostPath != nullptr ? item.hostPath : L"",
                                item.systemError, item.endsRun});
    } else if (event == VRAXV3_EXTRACTOR_EVENT_WRITTEN_FILE && g_run->cancelOnWrite) {
        g_run->manager->Cancel();
    }
}

class ListAndTestModeTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureLibrary(); }

    // Builds, unlocks and runs the container in mode, without an output folder unless
    // configure sets one; configure sets anything else before the run.
    std::uint32_t Run(CContainerWriter& writer, _VRAXV3_EXTRACTOR_MODE mode,
                      std::uint64_t* doneCount = nullptr,
                      const std::function<void(VRAX::IExtractor&)>& configure = {}) {
        writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(L"secret"));
        const std::wstring path = utility::FromUtf8(dir.Write("c.qbox", writer.Build()));
        utility::CObjectRelease<VRAX::IArchiveFile*> archive(VRAX::CFactory::NewArchiveFile());
        archive->Open(path.c_str());
        CTestPasswordDecoder decoder(L"secret");
        archive->Unlock(0x10, decoder);
        utility::CObjectRelease<VRAX::IExtractor*> extractor(VRAX::CFactory::NewExtractor());
        extractor->SetArchiveFile(archive.Get());
        extractor->SetMode(mode);
        extractor->SetOverwriteMode(VRAXV3_EXTRACTOR_OVERWRITE_ASK); // must not matter
        extractor->SetFolderMode(VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER);
        extractor->SetCallback(&Callback);
        if (configure) {
            configure(*extractor.Get());
        }
        g_run = &run;
        VRAX::IExtractor* e = extractor.Get();
        const std::uint32_t status = VRAX::CallObject(e, [e] { e->Extract(); });
        g_run = nullptr;
        for (std::uint32_t i = 0; i < patternCount; ++i) {
            matches.push_back(extractor->GetPatternMatches(i));
        }
        if (doneCount != nullptr) {
            utility::CObjectRelease<VRAX::IExtractorManager*> manager(extractor->GetManager());
            utility::CObjectRelease<VRAX::IExtractorStatus*> snapshot(manager->GetStatus());
            *doneCount = snapshot->GetDoneCount();
        }
        return status;
    }
    // Nothing but the container may be in the folder afterwards (and in the current one).
    void ExpectNothingWritten() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            names.push_back(entry.path().filename().string());
        }
        EXPECT_EQ(names, std::vector<std::string>{"c.qbox"});
        EXPECT_FALSE(Exists("/c")); // the subfolder the folder mode would have made
    }
    static CWriterItem Item(std::uint64_t id, std::uint64_t parent, const wchar_t* name,
                            Bytes content = {}, bool folder = false) {
        CWriterItem item;
        item.fileId = id;
        item.parentId = parent;
        item.name = name;
        item.folder = folder;
        item.attributes = folder ? 0x10 : 0x20;
        item.content = std::move(content);
        return item;
    }

    // Two damaged bodies among good ones: d/checksum.bin (BIG_BODY, a wrong check value) and
    // shorter.txt (one byte short); d/good.txt and last.txt hold SMALL_BODY.
    static CContainerWriter TwoDamagedBodies();

    CTempDir dir;
    CModeRun run;
    std::uint32_t patternCount = 0;     // patterns whose matches are read after a run
    std::vector<std::uint64_t> matches; // their counts
};

Bytes BadChecksum(const Bytes& content) {
    Bytes s = ZlibStream(content);
    s.back() ^= 0x80;
    return s;
}

const Bytes BIG_BODY = TextBytes(2 * CHUNK + 5, 3); // through the read-ahead worker
const Bytes SMALL_BODY = TextBytes(1000, 4);

CContainerWriter ListAndTestModeTest::TwoDamagedBodies() {
    CContainerWriter writer;
    writer.compress = true;
    writer.items = {Item(1, 0, L"d", {}, true),
                    Item(2, 1, L"good.txt", SMALL_BODY),
                    Item(3, 1, L"checksum.bin", BIG_BODY),
                    Item(4, 0, L"shorter.txt", SMALL_BODY),
                    Item(5, 0, L"empty.txt"),
                    Item(6, 0, L"last.txt", SMALL_BODY)};
    writer.items[2].stored = BadChecksum(BIG_BODY);
    writer.items[3].stored = ZlibStream(Bytes(SMALL_BODY.begin(), SMALL_BODY.end() - 1));
    return writer;
}

// Damaged bodies of every kind are reported by path and the test goes on to the end; good
// bodies around them pass, and nothing is written anywhere.
TEST_F(ListAndTestModeTest, TestReportsEachDamagedBodyAndGoesOn) {
    CContainerWriter writer = TwoDamagedBodies();
    const Bytes& big = BIG_BODY;
    std::uint64_t done = 0;
    ASSERT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_TEST, &done), VRAXV3_OK);
    ASSERT_EQ(run.items.size(), 2u);
    EXPECT_EQ(run.items[0].event, VRAXV3_EXTRACTOR_EVENT_DAMAGED_ITEM);
    EXPECT_EQ(run.items[0].path, L"d/checksum.bin");
    EXPECT_EQ(run.items[0].size, big.size());
    EXPECT_EQ(run.items[1].path, L"shorter.txt");
    EXPECT_EQ(done, 6u);
    ExpectNothingWritten();
}

// Type 18: a body that lies beyond the container's end is damaged; the items before it pass.
TEST_F(ListAndTestModeTest, TestReportsABodyOutsideTheContainer) {
    CContainerWriter writer;
    writer.items = {Item(1, 0, L"a.txt", TextBytes(100, 1)),
                    Item(2, 0, L"b.txt", TextBytes(100, 2))};
    writer.editBytes = [](Bytes& bytes) { bytes.resize(bytes.size() - 16); };
    ASSERT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_TEST), VRAXV3_OK);
    ASSERT_EQ(run.items.size(), 1u);
    EXPECT_EQ(run.items[0].path, L"b.txt");
    ExpectNothingWritten();
}

// Only damage is passed over: a cancel still ends the test.
TEST_F(ListAndTestModeTest, TestStopsOnCancel) {
    CContainerWriter writer;
    writer.items = {Item(1, 0, L"a.txt", TextBytes(100, 1))};
    run.cancelOnWrite = true;
    EXPECT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_TEST), VRAXV3_E_CANCEL);
    EXPECT_TRUE(run.items.empty());
}

// The listing gives every item with its path below the root, sizes, time and attributes, and
// reads no body (damaged ones included).
TEST_F(ListAndTestModeTest, ListGivesEveryItemWithoutReadingBodies) {
    CContainerWriter writer;
    writer.compress = true;
    const Bytes text = TextBytes(5000, 7);
    writer.items = {Item(1, 0, L"資料", {}, true), Item(2, 1, L"sub", {}, true),
                    Item(3, 2, L"a.txt", text), Item(4, 0, L"ro.txt", text)};
    writer.items[2].stored = BadChecksum(text);
    writer.items[3].attributes = 0x21;
    writer.items[3].fileTimes[2] = 133600000000000000ull;
    ASSERT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_LIST), VRAXV3_OK);
    ASSERT_EQ(run.items.size(), 4u);
    const std::vector<std::wstring> paths = {L"資料", L"資料/sub", L"資料/sub/a.txt", L"ro.txt"};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(run.items[i].event, VRAXV3_EXTRACTOR_EVENT_ITEM);
        EXPECT_EQ(run.items[i].path, paths[i]);
    }
    EXPECT_EQ(run.items[0].attributes & 0x10, 0x10u);
    EXPECT_EQ(run.items[0].size, 0u);
    EXPECT_EQ(run.items[2].size, text.size());
    EXPECT_EQ(run.items[2].stored, BadChecksum(text).size());
    EXPECT_EQ(run.items[3].stored, ZlibStream(text).size());
    EXPECT_EQ(run.items[3].attributes & 0x01, 0x01u);
    EXPECT_EQ(run.items[3].writeTime, 133600000000000000ull);
    ExpectNothingWritten();
}

// Records may come in any identifier order, a folder after its content: listing and testing
// still go by identifier, each item below its folder, each body with its item. There are
// enough records that the walk jumps back and forth across the attribute part.
TEST_F(ListAndTestModeTest, RecordsOutOfIdentifierOrderAreWalkedByIdentifier) {
    constexpr std::uint64_t files = 600;
    constexpr std::uint64_t late = files + 2; // a folder whose record comes first
    CContainerWriter writer;
    writer.compress = true;
    writer.items.push_back(Item(late, 0, L"late", {}, true));
    for (std::uint64_t id = files + 1; id >= 2; --id) {
        const std::wstring name = L"f" + std::to_wstring(id);
        writer.items.push_back(Item(id, id % 2 == 0 ? 1 : late, name.c_str(), TextBytes(id, id)));
    }
    writer.items.push_back(Item(1, 0, L"early", {}, true));
    ASSERT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_LIST), VRAXV3_OK);
    ASSERT_EQ(run.items.size(), files + 2);
    EXPECT_EQ(run.items.front().path, L"early");
    EXPECT_EQ(run.items.back().path, L"late");
    for (std::uint64_t id = 2; id <= files + 1; ++id) {
        const std::wstring folder = id % 2 == 0 ? L"early/" : L"late/";
        EXPECT_EQ(run.items[id - 1].path, folder + L"f" + std::to_wstring(id));
        EXPECT_EQ(run.items[id - 1].size, id);
    }

    run = CModeRun();
    std::uint64_t done = 0;
    ASSERT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_TEST, &done), VRAXV3_OK);
    EXPECT_TRUE(run.items.empty()); // nothing damaged
    EXPECT_EQ(done, files + 2);
    ExpectNothingWritten();
}

TEST_F(ListAndTestModeTest, UnknownModeIsRejected) {
    utility::CObjectRelease<VRAX::IExtractor*> extractor(VRAX::CFactory::NewExtractor());
    VRAX::IExtractor* e = extractor.Get();
    EXPECT_EQ(VRAX::CallObject(e, [e] { e->SetMode(static_cast<_VRAXV3_EXTRACTOR_MODE>(4)); }),
              VRAXV3_E_INVALID_ARG);
    EXPECT_EQ(
        VRAX::CallObject(e, [e] { e->SetDamagePolicy(static_cast<_VRAXV3_EXTRACTOR_DAMAGE>(2)); }),
        VRAXV3_E_INVALID_ARG);
    EXPECT_EQ(VRAX::CallObject(e, [e] { e->AddPattern(VRAXV3_EXTRACTOR_PATTERN_INCLUDE, L""); }),
              VRAXV3_E_INVALID_ARG);
    EXPECT_EQ(VRAX::CallObject(e, [e] { e->GetPatternMatches(0); }), VRAXV3_E_INVALID_ARG);
}

// Include and exclude patterns choose the listed items: a folder that matches brings its
// contents, exclusion wins, and each pattern's matches are counted.
TEST_F(ListAndTestModeTest, PatternsChooseTheItems) {
    CContainerWriter writer;
    writer.items = {Item(1, 0, L"資料", {}, true),
                    Item(2, 1, L"a.txt", TextBytes(10, 1)),
                    Item(3, 1, L"sub", {}, true),
                    Item(4, 3, L"b.log", TextBytes(10, 2)),
                    Item(5, 0, L"top.txt", TextBytes(10, 3)),
                    Item(6, 0, L"other", {}, true),
                    Item(7, 6, L"c.txt", TextBytes(10, 4))};
    struct CCase {
        std::vector<std::wstring> include, exclude;
        std::vector<std::wstring> listed;
        std::vector<std::uint64_t> matches; // includes, then excludes
    };
    const std::vector<CCase> cases = {
        {{L"資料"}, {}, {L"資料", L"資料/a.txt", L"資料/sub", L"資料/sub/b.log"}, {4}},
        {{L"*.txt"}, {}, {L"top.txt"}, {1}},
        {{L"**/*.txt"}, {}, {L"資料/a.txt", L"top.txt", L"other/c.txt"}, {3}},
        {{}, {L"資料"}, {L"top.txt", L"other", L"other/c.txt"}, {4}},
        {{L"**/*.txt"}, {L"other"}, {L"資料/a.txt", L"top.txt"}, {3, 2}},
        {{L"nothing", L"top.txt"}, {}, {L"top.txt"}, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases.data());
        run = CModeRun();
        matches.clear();
        patternCount = static_cast<std::uint32_t>(c.include.size() + c.exclude.size());
        ASSERT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_LIST, nullptr,
                      [&](VRAX::IExtractor& e) {
                          for (const auto& p : c.include) {
                              e.AddPattern(VRAXV3_EXTRACTOR_PATTERN_INCLUDE, p.c_str());
                          }
                          for (const auto& p : c.exclude) {
                              e.AddPattern(VRAXV3_EXTRACTOR_PATTERN_EXCLUDE, p.c_str());
                          }
                      }),
                  VRAXV3_OK);
        std::vector<std::wstring> listed;
        for (const auto& item : run.items) {
            listed.push_back(item.path);
        }
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(matches, c.matches);
    }

    // Extracting a file deep inside makes its folders, and nothing else.
    run = CModeRun();
    patternCount = 0;
    const std::string out = dir.Path() + "/out";
    ASSERT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_EXTRACT, nullptr,
                  [&](VRAX::IExtractor& e) {
                      e.SetOutputFolder(utility::FromUtf8(out).c_str());
                      e.AddPattern(VRAXV3_EXTRACTOR_PATTERN_INCLUDE, L"**/b.log");
                      e.SetReportWritten(true);
                  }),
              VRAXV3_OK);
    EXPECT_EQ(ReadFile(out + "/c/資料/sub/b.log"), TextBytes(10, 2));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
        names.push_back(entry.path().lexically_relative(out).string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"c", "c/資料", "c/資料/sub", "c/資料/sub/b.log"}));
    ASSERT_EQ(run.items.size(), 1u);
    EXPECT_EQ(run.items[0].event, VRAXV3_EXTRACTOR_EVENT_WRITTEN_ITEM);
    EXPECT_EQ(run.items[0].path, L"資料/sub/b.log");
}

// Asked to, an extraction passes over damaged items: each is reported, leaves no file (not
// even a partial one), and the good items around it are written. By default the first one
// ends the run.
TEST_F(ListAndTestModeTest, ExtractionGoesOnPastDamagedItemsWhenAsked) {
    CContainerWriter writer = TwoDamagedBodies();
    const std::string out = dir.Path() + "/out";
    const auto extract = [&](_VRAXV3_EXTRACTOR_DAMAGE policy) {
        return [&out, policy](VRAX::IExtractor& e) {
            e.SetOutputFolder(utility::FromUtf8(out).c_str());
            e.SetFolderMode(VRAXV3_EXTRACTOR_FOLDER_DIRECT);
            e.SetDamagePolicy(policy);
            e.SetReportWritten(true);
        };
    };
    ASSERT_EQ(
        Run(writer, VRAXV3_EXTRACTOR_MODE_EXTRACT, nullptr, extract(VRAXV3_EXTRACTOR_DAMAGE_SKIP)),
        VRAXV3_OK);
    std::vector<std::wstring> damaged, written;
    for (const auto& item : run.items) {
        (item.event == VRAXV3_EXTRACTOR_EVENT_DAMAGED_ITEM ? damaged : written)
            .push_back(item.path);
    }
    EXPECT_EQ(damaged, (std::vector<std::wstring>{L"d/checksum.bin", L"shorter.txt"}));
    EXPECT_EQ(written, (std::vector<std::wstring>{L"d", L"d/good.txt", L"empty.txt", L"last.txt"}));
    EXPECT_EQ(ReadFile(out + "/d/good.txt"), SMALL_BODY);
    EXPECT_EQ(ReadFile(out + "/last.txt"), SMALL_BODY);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
        names.push_back(entry.path().lexically_relative(out).string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"d", "d/good.txt", "empty.txt", "last.txt"}));

    std::filesystem::remove_all(out);
    run = CModeRun();
    EXPECT_NE(
        Run(writer, VRAXV3_EXTRACTOR_MODE_EXTRACT, nullptr, extract(VRAXV3_EXTRACTOR_DAMAGE_STOP)),
        VRAXV3_OK);
    EXPECT_FALSE(Exists(out + "/last.txt"));
}

// The stream mode writes the chosen files' bytes in the container's order to the descriptor
// and makes nothing on disk; without a descriptor it refuses to run.
TEST_F(ListAndTestModeTest, StreamWritesTheFilesInOrder) {
    CContainerWriter writer;
    writer.compress = true;
    const Bytes big = TextBytes(2 * CHUNK + 5, 3);
    writer.items = {Item(1, 0, L"d", {}, true), Item(2, 1, L"a.txt", TextBytes(100, 1)),
                    Item(3, 1, L"big.bin", big), Item(4, 0, L"skip.log", TextBytes(7, 2)),
                    Item(5, 0, L"z.txt", TextBytes(3, 4))};
    CTempDir sinkDir;
    const std::string sink = sinkDir.Path() + "/stream";
    const int fd = ::open(sink.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::uint32_t status =
        Run(writer, VRAXV3_EXTRACTOR_MODE_STREAM, nullptr, [fd](VRAX::IExtractor& e) {
            e.SetOutputStream(fd);
            e.AddPattern(VRAXV3_EXTRACTOR_PATTERN_EXCLUDE, L"*.log");
        });
    ::close(fd);
    ASSERT_EQ(status, VRAXV3_OK);
    Bytes expected = TextBytes(100, 1);
    expected.insert(expected.end(), big.begin(), big.end());
    const Bytes last = TextBytes(3, 4);
    expected.insert(expected.end(), last.begin(), last.end());
    EXPECT_EQ(ReadFile(sink), expected);
    ExpectNothingWritten();

    run = CModeRun();
    EXPECT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_STREAM), VRAXV3_E_INVALID_ARG);
}

// Items the host cannot take where they belong: passed over when asked to, each reported with
// its errno, the bodies after them still in step (a file too large fails at its creation when
// its size is reserved whole, in the middle of its body when reserved in steps); by default the
// first one ends the run. A name too long for the host is written under a shortened one, in
// every policy, and the listing gives both. Items left out are never looked up.
TEST_F(ListAndTestModeTest, ItemsTheHostCannotTakeArePassedOverWhenAsked) {
    const std::wstring longName = std::wstring(90, L'あ') + L".txt"; // 274 bytes
    const std::wstring shortName = std::wstring(83, L'あ') + L"~1.txt";
    const Bytes big = TextBytes(3 * 1024 * 1024, 5);
    const std::string out = dir.Path() + "/out";
    const auto build = [&](bool compress) {
        CContainerWriter writer;
        writer.compress = compress;
        writer.items = {
            Item(1, 0, L"before.txt", SMALL_BODY),    Item(2, 0, L"d", {}, true),
            Item(3, 2, L"x.txt", SMALL_BODY),         Item(4, 0, L"big.bin", big),
            Item(5, 0, longName.c_str(), SMALL_BODY), Item(6, 0, L"after.txt", SMALL_BODY)};
        return writer;
    };
    const auto extract = [&](_VRAXV3_EXTRACTOR_WRITE_FAILURE policy, const wchar_t* exclude) {
        return [&out, policy, exclude](VRAX::IExtractor& e) {
            e.SetOutputFolder(utility::FromUtf8(out).c_str());
            e.SetFolderMode(VRAXV3_EXTRACTOR_FOLDER_DIRECT);
            e.SetWriteFailurePolicy(policy);
            if (exclude != nullptr) {
                e.AddPattern(VRAXV3_EXTRACTOR_PATTERN_EXCLUDE, exclude);
            }
        };
    };
    // While it lives, files beyond 2 MiB fail with EFBIG (the signal that would end the
    // process is ignored).
    struct CFileSizeLimit {
        rlimit old{};
        void (*signal)(int) = SIG_DFL;
        CFileSizeLimit() {
            ::getrlimit(RLIMIT_FSIZE, &old);
            rlimit limit = old;
            limit.rlim_cur = 2 * 1024 * 1024;
            signal = std::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~CFileSizeLimit() {
            ::setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, signal);
        }
    };
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "stored");
        CContainerWriter writer = build(compress);
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        std::ofstream(out + "/d") << "a file where the folder goes";
        run = CModeRun();
        std::optional<CFileSizeLimit> limit; // from after the container is written
        const std::uint32_t status =
            Run(writer, VRAXV3_EXTRACTOR_MODE_EXTRACT, nullptr, [&](VRAX::IExtractor& e) {
                extract(VRAXV3_EXTRACTOR_WRITE_FAILURE_SKIP, nullptr)(e);
                limit.emplace();
            });
        limit.reset();
        ASSERT_EQ(status, VRAXV3_OK);
        std::vector<std::pair<std::wstring, std::uint32_t>> failed;
        std::vector<std::pair<std::wstring, std::wstring>> renamed;
        for (const auto& item : run.items) {
            if (item.event == VRAXV3_EXTRACTOR_EVENT_FAILED_ITEM) {
                failed.emplace_back(item.path, item.systemError);
                EXPECT_FALSE(item.endsRun);
            } else if (item.event == VRAXV3_EXTRACTOR_EVENT_RENAMED_ITEM) {
                renamed.emplace_back(item.path, item.hostPath);
            }
        }
        EXPECT_EQ(failed, (std::vector<std::pair<std::wstring, std::uint32_t>>{
                              {L"d", ENOTDIR}, {L"d/x.txt", ENOTDIR}, {L"big.bin", EFBIG}}));
        EXPECT_EQ(renamed,
                  (std::vector<std::pair<std::wstring, std::wstring>>{{longName, shortName}}));
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
            names.push_back(entry.path().lexically_relative(out).string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"after.txt", "before.txt", "d",
                                                   utility::ToUtf8(shortName)}));
        EXPECT_EQ(ReadFile(out + "/after.txt"), SMALL_BODY);
        EXPECT_EQ(ReadFile(out + "/" + utility::ToUtf8(shortName)), SMALL_BODY);

        // By default the first one ends the run, named all the same.
        std::filesystem::remove(out + "/after.txt");
        run = CModeRun();
        EXPECT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_EXTRACT, nullptr,
                      extract(VRAXV3_EXTRACTOR_WRITE_FAILURE_STOP, nullptr)),
                  VRAXV3_E_WIN32);
        ASSERT_EQ(run.items.size(), 1u);
        EXPECT_EQ(run.items[0].path, L"d");
        EXPECT_TRUE(run.items[0].endsRun);
        EXPECT_FALSE(Exists(out + "/after.txt"));

        // Left out, the folder in the way is never looked at.
        run = CModeRun();
        EXPECT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_EXTRACT, nullptr,
                      extract(VRAXV3_EXTRACTOR_WRITE_FAILURE_STOP, L"d")),
                  VRAXV3_OK);
        EXPECT_EQ(ReadFile(out + "/after.txt"), SMALL_BODY);
        EXPECT_EQ(ReadFile(out + "/big.bin"), big);
    }

    // The listing names the item and where extracting writes it.
    run = CModeRun();
    CContainerWriter writer = build(false);
    ASSERT_EQ(Run(writer, VRAXV3_EXTRACTOR_MODE_LIST), VRAXV3_OK);
    ASSERT_EQ(run.items.size(), 6u);
    EXPECT_EQ(run.items[4].path, longName);
    EXPECT_EQ(run.items[4].hostPath, shortName);
    EXPECT_EQ(run.items[5].hostPath, L"");
}

} // namespace
