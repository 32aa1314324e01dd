/*
 * Runs the extractor end to end over containers built in memory by CContainerWriter, then checks
 * the files it leaves in a per-test output folder. Each test shapes a writer from the Folder, File
 * and SampleContainer helpers, may patch its encoded records through editRecords, and calls the
 * fixture's Extract, which passes the writer to ExtractContainer together with a CExtractionRecord
 * that logs callback events, per-write byte counts and overwrite questions. Parameterised suites
 * cover every cipher with and without compression, overwrite modes and answers, folder placement
 * modes and damaged containers; single tests cover event order, cancellation, failed streams,
 * times, attributes and symbolic links.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "library/container/format/OVFileBlockType.h"
#include "library/engine/ExtractorProtocol.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/library/engine/ExtractorTestSupport.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

// 2024-01-17 21:20:00 UTC as a Windows file time, and as seconds since 1970.
constexpr std::uint64_t ITEM_TIME = 133500000000000000ull;
// Derived from ITEM_TIME: 133500000000000000 hundred-nanosecond ticks are 13350000000 seconds
// since 1601, less the 11644473600 seconds between 1601 and 1970, which gives 1705526400.
constexpr time_t ITEM_SECONDS = 1705526400;

// Builds size deterministic bytes from seed. The low byte of i*31+seed alone repeats every 256
// bytes, so i>>9 is XORed in to make each 512-byte run differ; with seed 1, byte 0 is 1, byte 1 is
// 32 and byte 512 is 0. Different seeds give different contents of the same size.
Bytes Pattern(std::size_t size, std::uint8_t seed = 1) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) {
        out[i] = static_cast<std::uint8_t>((i * 31 + seed) ^ (i >> 9));
    }
    return out;
}

// Folders carry no content; parentId 0 puts the item at the top level, and 0x10 is the attribute
// value every folder in these tests uses.
CWriterItem Folder(const std::wstring& name, std::uint64_t parent = 0) {
    CWriterItem item;
    item.name = name;
    item.folder = true;
    item.attributes = 0x10;
    item.parentId = parent;
    return item;
}

// Content is taken by value and moved in, so temporaries such as Pattern(...) are not copied
// again; attributes stay at the writer's default.
CWriterItem File(const std::wstring& name, Bytes content, std::uint64_t parent = 0) {
    CWriterItem item;
    item.name = name;
    item.content = std::move(content);
    item.parentId = parent;
    return item;
}

// docs/ (1) with a.txt (2), empty.dat (3), big.bin (4) of 16385 bytes at the top level.
CContainerWriter SampleContainer(std::uint32_t algorithm = 2, std::uint32_t keyLength = 16,
                                 bool compress = false) {
    CContainerWriter writer;
    writer.algorithm = algorithm;
    writer.keyLength = keyLength;
    writer.compress = compress;
    // Item ids follow insertion order from 1, which is why a.txt names parent 1 and lands in
    // docs/.
    writer.items.push_back(Folder(L"docs"));
    writer.items.push_back(File(L"a.txt", Bytes{'h', 'e', 'l', 'l', 'o'}, 1));
    writer.items.push_back(File(L"empty.dat", {}));
    // 16385 is one byte past 16384, so big.bin takes a full write plus a one-byte rest, as
    // EventsInOrder expects.
    writer.items.push_back(File(L"big.bin", Pattern(16385)));
    return writer;
}

// The general block of an item's record.
Bytes& GeneralOf(std::vector<CWriterRecord>& records, std::size_t item) {
    // Returns a reference so edits reach the bytes the writer encodes; item is an index into
    // records, not an item id, and blocks[0] must exist.
    return records[item].blocks[0].payload;
}

class ExtractorTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureLibrary();
        // The output folder is only named here, not created; tests that need existing files create
        // it, otherwise extraction must create it.
        m_out = m_dir.Path() + "/out";
    }
    std::uint32_t Extract(CContainerWriter& writer, const CExtractSettings& settings = {},
                          const std::string& name = "c.qbox", std::uint32_t* state = nullptr) {
        // Uses the fixture's temp folder and shared m_record, so hooks set on m_record before the
        // call steer this run.
        return ExtractContainer(writer, m_dir, name, m_out, settings, m_record, state);
    }
    std::string Out(const std::string& relative) const { return m_out + "/" + relative; }

    CTempDir m_dir;
    std::string m_out;
    CExtractionRecord m_record;
};

struct CCipherCase {
    std::uint32_t algorithm;
    std::uint32_t keyLength;
};

class ExtractorCipherTest : public ExtractorTest,
                            public ::testing::WithParamInterface<std::tuple<CCipherCase, bool>> {};

// Adds a 70000-byte file with a non-ASCII wide name, so name conversion and bodies spanning
// several writes pass through each cipher and both compression settings.
TEST_P(ExtractorCipherTest, RestoresNamesAndContents) {
    const auto [cipher, compress] = GetParam();
    CContainerWriter writer = SampleContainer(cipher.algorithm, cipher.keyLength, compress);
    writer.items.push_back(File(L"日本語 ñ.txt", Pattern(70000, 9)));
    std::uint32_t state = 0;
    // state receives the manager's snapshot after Extract returns, so it reports how the run
    // ended.
    ASSERT_EQ(Extract(writer, {}, "c.qbox", &state), VRAXV3_OK);
    EXPECT_EQ(state, VRAXV3_EXTRACTOR_STATE_ENDED);
    EXPECT_EQ(ReadFile(Out("docs/a.txt")), (Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_TRUE(Exists(Out("empty.dat")));
    // Checks that the empty item still yields a file rather than being skipped.
    EXPECT_TRUE(ReadFile(Out("empty.dat")).empty());
    EXPECT_EQ(ReadFile(Out("big.bin")), Pattern(16385));
    EXPECT_EQ(ReadFile(Out("日本語 ñ.txt")), Pattern(70000, 9));
}

// Combine crosses 7 cipher cases with both compression flags, giving 14 runs.
INSTANTIATE_TEST_SUITE_P(
    EveryCipher, ExtractorCipherTest,
    ::testing::Combine(::testing::Values(CCipherCase{2, 16}, CCipherCase{2, 32}, CCipherCase{4, 16},
                                         CCipherCase{4, 32}, CCipherCase{4, 56}, CCipherCase{6, 16},
                                         CCipherCase{6, 32}),
                       ::testing::Bool()));

TEST_F(ExtractorTest, EventsInOrder) {
    CContainerWriter writer = SampleContainer();
    ASSERT_EQ(Extract(writer), VRAXV3_OK);
    // a.txt: created, 5 bytes, closed; empty.dat: created and closed, nothing written;
    // big.bin (16385 bytes, AES): 16384 then 1.
    const std::vector<std::uint32_t> expected{1, 257, 258, 511, 257, 511, 257, 258, 258, 511, 255};
    // Counting the list: 1, then three events for a.txt, two for empty.dat, four for big.bin, then
    // 255, eleven in all; docs/ adds no entry of its own.
    EXPECT_EQ(m_record.events, expected);
}

TEST_F(ExtractorTest, BigAesFileIsWrittenAsBufferThenRest) {
    CContainerWriter writer;
    writer.items.push_back(File(L"big.bin", Pattern(16385)));
    std::vector<std::uint64_t> seen;
    // written is cleared on each closed-file event, so the hook copies it after every write; the
    // last copy holds big.bin's per-write counts.
    m_record.onWritten = [&](auto&, std::size_t) { seen = m_record.written; };
    ASSERT_EQ(Extract(writer), VRAXV3_OK);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{16384, 1}));
}

TEST_F(ExtractorTest, CallbackThatThrowsDoesNotStopTheExtraction) {
    CContainerWriter writer = SampleContainer();
    // Callback throws 42 after recording each event; the run must absorb every throw and still
    // reach the final event.
    m_record.throwInCallback = true;
    ASSERT_EQ(Extract(writer), VRAXV3_OK);
    EXPECT_EQ(ReadFile(Out("big.bin")), Pattern(16385));
    EXPECT_EQ(m_record.events.back(), 255u);
}

TEST_F(ExtractorTest, CancelDuringALargeFileRemovesItAndKeepsEarlierFiles) {
    CContainerWriter writer;
    writer.items.push_back(File(L"first.txt", Pattern(100)));
    // 4 << 20 is 4194304 bytes; at 16384 bytes per write, the cancel at the 20th write comes after
    // 327680 of them, mid-file.
    writer.items.push_back(File(L"large.bin", Pattern(4 << 20)));
    writer.items.push_back(File(L"later.txt", Pattern(100)));
    m_record.onWritten = [](auto& manager, std::size_t count) {
        // written restarts for each file, so a count of 20 is only reached inside large.bin.
        if (count == 20) {
            manager.Cancel();
        }
    };
    std::uint32_t state = 0;
    EXPECT_EQ(Extract(writer, {}, "c.qbox", &state), VRAXV3_E_CANCEL);
    EXPECT_EQ(state, VRAXV3_EXTRACTOR_STATE_ERROR_ENDED);
    EXPECT_EQ(ReadFile(Out("first.txt")), Pattern(100));
    EXPECT_FALSE(Exists(Out("large.bin")));
    EXPECT_FALSE(Exists(Out("later.txt")));
    EXPECT_EQ(m_record.events.back(), 255u);
    // Nothing but the first file is left in the folder, no temporary file either.
    std::size_t entries = 0;
    // Counts every entry, hidden ones included, so a leftover temporary file would make this 2.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_out)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST_F(ExtractorTest, FailedStreamOverExistingFileKeepsTheOldFile) {
    CContainerWriter writer;
    writer.compress = true;
    writer.items.push_back(File(L"data.bin", Pattern(200000)));
    // storedSize one block short: the zlib stream is cut.
    writer.editRecords = [](std::vector<CWriterRecord>& records) {
        Bytes& stored = records[0].blocks[2].payload;
        // Reads the low three bytes of the stored size, low byte first, and writes it back 16
        // smaller, so the zlib input ends before the stream does; a size above 16777215 would lose
        // its fourth byte here.
        SetU64(stored, 0, stored[0] + (stored[1] << 8) + (stored[2] << 16) - 16);
    };
    std::filesystem::create_directories(m_out);
    CTempDir scratch;
    const Bytes old{'o', 'l', 'd'};
    // The old file is placed before extraction, so the run meets an existing data.bin under the
    // default replace mode.
    std::filesystem::copy_file(scratch.Write("x", old), Out("data.bin"));
    EXPECT_EQ(Extract(writer), VRAXV3_E_BROKEN_FILE);
    // The failed stream must not leave a partial replacement; the old three bytes remain.
    EXPECT_EQ(ReadFile(Out("data.bin")), old);

    // Without a file there before, nothing is left at all.
    std::filesystem::remove(Out("data.bin"));
    CExtractionRecord again;
    // A new container name and a fresh record, so this run starts without data.bin and without
    // m_record's history.
    EXPECT_EQ(ExtractContainer(writer, m_dir, "d.qbox", m_out, {}, again), VRAXV3_E_BROKEN_FILE);
    EXPECT_FALSE(Exists(Out("data.bin")));
    // is_empty also rules out any temporary left by the failed write.
    EXPECT_TRUE(std::filesystem::is_empty(m_out));
}

// One existing file, one absent; the answer given to every question.
struct COverwriteCase {
    const char* name;
    _VRAXV3_EXTRACTOR_OVERWRITE_MODE mode;
    _VRAXV3_EXTRACTOR_UPDATE_RESPONSE answer; // NONE: the callback answers nothing
    std::int64_t existingShift;               // seconds the existing file is newer (+) or older (-)
    // questions counts callbacks across the two existing files; replaced says whether one.txt ends
    // with the new content.
    std::size_t questions;
    bool replaced;
};

class ExtractorOverwriteTest : public ExtractorTest,
                               public ::testing::WithParamInterface<COverwriteCase> {};

TEST_P(ExtractorOverwriteTest, AppliesModeAndAnswer) {
    const COverwriteCase c = GetParam();
    CContainerWriter writer;
    writer.items.push_back(File(L"one.txt", Bytes{'n', 'e', 'w', '1'}));
    writer.items.push_back(File(L"two.txt", Bytes{'n', 'e', 'w', '2'}));
    writer.items.push_back(File(L"fresh.txt", Bytes{'n', 'e', 'w', '3'}));
    std::filesystem::create_directories(m_out);
    for (const char* name : {"one.txt", "two.txt"}) {
        const std::string path = Out(name);
        CTempDir scratch;
        std::filesystem::copy_file(scratch.Write("x", Bytes{'o', 'l', 'd'}), path);
        // Both access and modification times get the item time shifted by existingShift, so the
        // ask-newer cases meet an existing file that is newer, equally old or older.
        const timespec times[2] = {{ITEM_SECONDS + c.existingShift, 0},
                                   {ITEM_SECONDS + c.existingShift, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    m_record.onQuestion = [&](auto& manager) {
        // NONE leaves the response unset; the "no answer" case expects that to end in replacement.
        if (c.answer != VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NONE) {
            manager.SetResponse(c.answer);
        }
    };
    std::uint32_t state = 0;
    // Brace-initialises CExtractSettings as overwrite mode, then folder mode.
    ASSERT_EQ(Extract(writer, {c.mode, VRAXV3_EXTRACTOR_FOLDER_DIRECT}, "c.qbox", &state),
              VRAXV3_OK);
    EXPECT_EQ(m_record.questions.size(), c.questions);
    if (c.questions != 0) {
        // The question carries the full output path as a wide string; one.txt is asked first
        // because items are handled in list order.
        EXPECT_EQ(m_record.questions[0], utility::FromUtf8(Out("one.txt")));
    }
    const Bytes expected = c.replaced ? Bytes{'n', 'e', 'w', '1'} : Bytes{'o', 'l', 'd'};
    EXPECT_EQ(ReadFile(Out("one.txt")), expected) << c.name;
    EXPECT_EQ(ReadFile(Out("fresh.txt")), (Bytes{'n', 'e', 'w', '3'}));
    if (!c.replaced) {
        struct stat st {};
        ASSERT_EQ(::stat(Out("one.txt").c_str(), &st), 0);
        // A kept file must keep its own modification time, not only its content.
        EXPECT_EQ(st.st_mtim.tv_sec, ITEM_SECONDS + c.existingShift); // untouched
    }
}

// Per case: yes and no are asked for both existing files; yes-all and no-all stop after the first;
// ask-newer asks only when the existing file is 100 s newer; keep never asks and never replaces.
INSTANTIATE_TEST_SUITE_P(
    Modes, ExtractorOverwriteTest,
    ::testing::Values(COverwriteCase{"silent", VRAXV3_EXTRACTOR_OVERWRITE_REPLACE,
                                     VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NONE, 0, 0, true},
                      COverwriteCase{"yes", VRAXV3_EXTRACTOR_OVERWRITE_ASK,
                                     VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES, 0, 2, true},
                      COverwriteCase{"yes all", VRAXV3_EXTRACTOR_OVERWRITE_ASK,
                                     VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES_ALL, 0, 1, true},
                      COverwriteCase{"no", VRAXV3_EXTRACTOR_OVERWRITE_ASK,
                                     VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO, 0, 2, false},
                      COverwriteCase{"no all", VRAXV3_EXTRACTOR_OVERWRITE_ASK,
                                     VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO_ALL, 0, 1, false},
                      COverwriteCase{"no answer", VRAXV3_EXTRACTOR_OVERWRITE_ASK,
                                     VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NONE, 0, 2, true},
                      COverwriteCase{"newer asks", VRAXV3_EXTRACTOR_OVERWRITE_ASK_NEWER,
                                     VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO, 100, 2, false},
                      COverwriteCase{"same time replaces", VRAXV3_EXTRACTOR_OVERWRITE_ASK_NEWER,
                                     VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO, 0, 0, true},
                      COverwriteCase{"older replaces", VRAXV3_EXTRACTOR_OVERWRITE_ASK_NEWER,
                                     VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO, -100, 0, true},
                      COverwriteCase{"keep older", VRAXV3_EXTRACTOR_OVERWRITE_KEEP,
                                     VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES, -100, 0, false},
                      COverwriteCase{"keep newer", VRAXV3_EXTRACTOR_OVERWRITE_KEEP,
                                     VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES, 100, 0, false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so every other character
        // becomes '_', turning "yes all" into yes_all.
        std::string name = info.param.name;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

struct CFolderCase {
    const char* container;
    _VRAXV3_EXTRACTOR_FOLDER_MODE mode;
    // When false, a second top-level file b is added, so the container no longer has a single
    // top-level item.
    bool singleFolder;
    const char* expected; // path of the file below the output folder
};

class ExtractorFolderTest : public ExtractorTest,
                            public ::testing::WithParamInterface<CFolderCase> {};

TEST_P(ExtractorFolderTest, PlacesItems) {
    const CFolderCase c = GetParam();
    CContainerWriter writer;
    writer.items.push_back(Folder(L"A"));
    writer.items.push_back(File(L"x.txt", Bytes{'x'}, 1));
    if (!c.singleFolder) {
        writer.items.push_back(File(L"b", Bytes{'b'}));
    }
    ASSERT_EQ(Extract(writer, {VRAXV3_EXTRACTOR_OVERWRITE_REPLACE, c.mode}, c.container),
              VRAXV3_OK);
    EXPECT_EQ(ReadFile(Out(c.expected)), Bytes{'x'});
}

// data.tar.qbox gives data/, so both extensions are dropped; "my file. .qbox" gives "my file", so
// trailing dots and spaces are trimmed; unless-single goes direct for a lone top-level folder and
// into c/ otherwise.
INSTANTIATE_TEST_SUITE_P(
    Modes, ExtractorFolderTest,
    ::testing::Values(
        CFolderCase{"data.tar.qbox", VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER, true, "data/A/x.txt"},
        CFolderCase{"c.qbox", VRAXV3_EXTRACTOR_FOLDER_DIRECT, false, "A/x.txt"},
        CFolderCase{"c.qbox", VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER_UNLESS_SINGLE, true, "A/x.txt"},
        CFolderCase{"c.qbox", VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER_UNLESS_SINGLE, false, "c/A/x.txt"},
        CFolderCase{"my file. .qbox", VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER, true, "my file/A/x.txt"}));

TEST_F(ExtractorTest, RestoresTimesAndAttributes) {
    CContainerWriter writer;
    writer.items.push_back(Folder(L"locked"));
    writer.items[0].attributes = 0x11; // read-only folder: not applied
    CWriterItem ro = File(L"ro.txt", Bytes{'r'}, 1);
    ro.attributes = 0x21;
    // 10000000 ticks per second times 3600 is one hour in Windows file-time units, matching the
    // +3600 expected on the access time below.
    ro.fileTimes[1] = ITEM_TIME + 10000000ull * 3600; // accessed an hour later
    writer.items.push_back(ro);
    CWriterItem dos = File(L"dos.txt", Bytes{'d'});
    dos.windowsBlock = false; // times from the DOS values: 2025-04-12 12:00:00
    writer.items.push_back(dos);
    ASSERT_EQ(Extract(writer), VRAXV3_OK);

    struct stat st {};
    ASSERT_EQ(::stat(Out("locked/ro.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, ITEM_SECONDS);
    EXPECT_EQ(st.st_atim.tv_sec, ITEM_SECONDS + 3600);
    // No write bit for owner, group or others: the file's read-only attribute removes all three.
    EXPECT_EQ(st.st_mode & 0222, 0u);
    ASSERT_EQ(::stat(Out("locked").c_str(), &st), 0);
    // The folder keeps its owner write bit because its read-only attribute is ignored.
    EXPECT_NE(st.st_mode & 0200, 0u);
    EXPECT_EQ(st.st_mtim.tv_sec, ITEM_SECONDS); // set after its content was written
    ASSERT_EQ(::stat(Out("dos.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1744459200);

    // A second run replaces the read-only file (answering nothing asks nothing).
    CExtractionRecord again;
    // Default settings mean replace mode, and no onQuestion hook is set; the read-only file must
    // still be replaced.
    EXPECT_EQ(ExtractContainer(writer, m_dir, "c2.qbox", m_out, {}, again), VRAXV3_OK);
    EXPECT_EQ(ReadFile(Out("locked/ro.txt")), Bytes{'r'});
}

TEST_F(ExtractorTest, TimesAtTheEdgesOfTheRangeStillGiveTheFile) {
    CContainerWriter writer;
    // 1, 2^63 and the largest 64-bit value; only the content is checked, so a time that cannot be
    // set must not fail the item.
    const std::uint64_t edges[] = {1, 1ull << 63, UINT64_MAX};
    for (std::size_t i = 0; i < std::size(edges); ++i) {
        CWriterItem item = File(L"t" + std::to_wstring(i), Bytes{'t'});
        for (auto& time : item.fileTimes) {
            time = edges[i];
        }
        writer.items.push_back(item);
    }
    ASSERT_EQ(Extract(writer), VRAXV3_OK);
    for (std::size_t i = 0; i < std::size(edges); ++i) {
        EXPECT_EQ(ReadFile(Out("t" + std::to_string(i))), Bytes{'t'});
    }
}

// Damage that must end as a broken container with nothing written outside the output folder.
struct CDamageCase {
    const char* name;
    std::function<void(CContainerWriter&)> edit;
};

class ExtractorDamageTest : public ExtractorTest,
                            public ::testing::WithParamInterface<CDamageCase> {};

// sub (id 1) holds f.txt (id 2) and each case breaks one rule; m_dir/f.txt is where a name
// escaping the output folder by one level would land.
TEST_P(ExtractorDamageTest, IsABrokenContainer) {
    CContainerWriter writer;
    writer.items.push_back(Folder(L"sub"));
    writer.items.push_back(File(L"f.txt", Pattern(100), 1));
    GetParam().edit(writer);
    std::uint32_t state = 0;
    EXPECT_EQ(Extract(writer, {}, "c.qbox", &state), VRAXV3_E_BROKEN_FILE);
    EXPECT_EQ(state, VRAXV3_EXTRACTOR_STATE_ERROR_ENDED);
    EXPECT_FALSE(Exists(m_dir.Path() + "/f.txt"));
    EXPECT_FALSE(Exists(Out("sub/f.txt")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractorDamageTest,
    ::testing::Values(
        CDamageCase{"dotdot", [](auto& w) { w.items[0].name = L".."; }},
        CDamageCase{"dot", [](auto& w) { w.items[0].name = L"."; }},
        CDamageCase{"slash", [](auto& w) { w.items[1].name = L"../f.txt"; }},
        CDamageCase{"backslash", [](auto& w) { w.items[1].name = L"..\\f.txt"; }},
        CDamageCase{"nul", [](auto& w) { w.items[1].name = std::wstring(L"f\0x", 3); }},
        CDamageCase{"loop", [](auto& w) { w.items[0].parentId = 2; }},
        CDamageCase{"missing parent", [](auto& w) { w.items[1].parentId = 7; }},
        CDamageCase{"repeated id out of order",
                    [](auto& w) {
                        w.items.push_back(File(L"g.txt", Pattern(10)));
                        w.items[2].fileId = 1;
                    }},
        CDamageCase{"huge claimed size",
                    [](auto& w) {
                        w.editRecords = [](std::vector<CWriterRecord>& records) {
                            Bytes& g = GeneralOf(records, 1);
                            // Sets the 64-bit field right after the name to 1<<40, a claimed 1 TiB
                            // for a 100-byte file.
                            SetU64(g, 28 + 10, 1ull << 40); // name "f.txt" is 10 bytes
                        };
                    }},
        CDamageCase{"compressed without size",
                    [](auto& w) {
                        w.compress = true;
                        w.editRecords = [](std::vector<CWriterRecord>& records) {
                            auto& blocks = records[0].blocks;
                            blocks.erase(blocks.begin() + 2); // the folder's compression block
                        };
                    }}),
    [](const auto& info) {
        // Same sanitising as the overwrite suite, so "missing parent" becomes missing_parent.
        std::string name = info.param.name;
        for (char& ch : name) {
            ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        }
        return name;
    });

TEST_F(ExtractorTest, SymbolicLinksAreNeverFollowed) {
    CTempDir outside;
    std::filesystem::create_directories(m_out);
    // A link where a file goes is replaced; its target stays as it was.
    const std::string target = outside.Write("target.txt", Bytes{'k', 'e', 'e', 'p'});
    // f.txt starts as a link to a file outside the output folder.
    std::filesystem::create_symlink(target, Out("f.txt"));
    CContainerWriter writer;
    writer.items.push_back(File(L"f.txt", Bytes{'n', 'e', 'w'}));
    ASSERT_EQ(Extract(writer), VRAXV3_OK);
    // The link itself is gone and a regular file stands in its place, while the target outside
    // still holds "keep".
    EXPECT_FALSE(std::filesystem::is_symlink(Out("f.txt")));
    EXPECT_EQ(ReadFile(Out("f.txt")), (Bytes{'n', 'e', 'w'}));
    EXPECT_EQ(ReadFile(target), (Bytes{'k', 'e', 'e', 'p'}));

    // A link where a folder goes is an error; nothing lands in its target.
    std::filesystem::create_directory_symlink(outside.Path(), Out("sub"));
    CContainerWriter nested;
    nested.items.push_back(Folder(L"sub"));
    nested.items.push_back(File(L"g.txt", Bytes{'g'}, 1));
    CExtractionRecord again;
    EXPECT_EQ(ExtractContainer(nested, m_dir, "n.qbox", m_out, {}, again), VRAXV3_E_WIN32);
    // Exists uses lstat, so any entry at that path, even a link, would count.
    EXPECT_FALSE(Exists(outside.Path() + "/g.txt"));
}

} // namespace
