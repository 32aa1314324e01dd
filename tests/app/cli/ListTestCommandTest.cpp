#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "library/utility/StringConvert.h"
#include "tests/app/cli/CJsonReader.h"
#include "tests/app/cli/CliTestSupport.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/TestStreams.h"

using namespace tivorn::test;

namespace {

const std::string HOSTILE = "red\x1b[31m\nname.txt";

struct CSplitRun {
    int status = -1;
    std::string out, err;
};

// tivorn-cli without a terminal, run in folder, with stdout and stderr apart.
CSplitRun RunIn(const std::string& folder, const std::string& arguments) {
    CSplitRun run;
    const std::string errFile = folder + "/../stderr.txt";
    const std::string command =
        "cd '" + folder + "' && " +
        Bounded("setsid -w " + std::string(TIVORN_CLI_PATH) + " " + arguments) + " </dev/null 2>'" +
        errFile + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.out.append(buffer, n);
    }
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    CheckEnded(run.status, arguments);
    std::ifstream in(errFile, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(in), {});
    std::filesystem::remove(errFile);
    return run;
}

// A compressed container: a folder with a file, a read-only file and a file whose name holds
// an escape sequence and a line break.
CContainerWriter Sample() {
    CContainerWriter writer;
    writer.compress = true;
    writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(L"secret"));
    auto add = [&](std::uint64_t id, std::uint64_t parent, const std::wstring& name,
                   std::size_t size, std::uint32_t attributes) {
        CWriterItem item;
        item.fileId = id;
        item.parentId = parent;
        item.name = name;
        item.folder = (attributes & 0x10) != 0;
        item.attributes = attributes;
        item.content = item.folder ? Bytes() : TextBytes(size, static_cast<std::uint32_t>(id));
        writer.items.push_back(item);
    };
    add(1, 0, L"資料", 0, 0x10);
    add(2, 1, L"説明.txt", 3000, 0x20);
    add(3, 0, L"はじめに.txt", 100, 0x21);
    add(4, 0, VRAXLibV3::utility::FromUtf8(HOSTILE), 10, 0x20);
    return writer;
}

class ListTestCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureLibrary();
        UseOwnFiles(dir.Path());
        container = dir.Write("c.qbox", Sample().Build());
        CContainerWriter damaged = Sample();
        Bytes stream = ZlibStream(damaged.items[1].content);
        stream.back() ^= 0x80; // the Adler-32 check value no longer fits
        damaged.items[1].stored = stream;
        damagedContainer = dir.Write("d.qbox", damaged.Build());
        password = dir.Write("pw", Bytes{'s', 'e', 'c', 'r', 'e', 't', '\n'});
        wrong = dir.Write("wrong", Bytes{'w', 'r', 'o', 'n', 'g'});
        cwd = dir.Path() + "/cwd";
        std::filesystem::create_directories(cwd);
    }
    // Neither listing nor testing writes anything into the current folder.
    void ExpectCurrentFolderEmpty() const { EXPECT_TRUE(std::filesystem::is_empty(cwd)); }

    CTempDir dir;
    std::string container, damagedContainer, password, wrong, cwd;
};

// The table: every item with its folder and read-only marks, hostile names escaped, the total.
TEST_F(ListTestCommandTest, ListShowsEveryItemAndTheTotal) {
    const CSplitRun run = RunIn(cwd, "-l --password-file " + password + " " + container);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* text : {"Modified", "D.", "資料/\n", "資料/説明.txt\n",
                             "red\\x1b[31m\\nname.txt\n", "3 files, 1 folder\n"}) {
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    }
    const auto readOnly = run.out.find("はじめに.txt");
    ASSERT_NE(readOnly, std::string::npos);
    const auto lineStart = run.out.rfind('\n', readOnly) + 1;
    EXPECT_NE(run.out.substr(lineStart, readOnly - lineStart).find(" .R "), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << "a raw escape reached the terminal";
    EXPECT_EQ(run.err, "");
    ExpectCurrentFolderEmpty();

    const CSplitRun locked = RunIn(cwd, "-l --password-file " + wrong + " " + container);
    EXPECT_EQ(locked.status, 3);
    EXPECT_NE(locked.err.find("パスワードが違います"), std::string::npos) << locked.err;
    EXPECT_EQ(locked.out, "");
}

// One JSON document for all containers, read back: exact names, marks, sizes, times, totals,
// and a container that could not be listed (its path holds the characters JSON escapes).
TEST_F(ListTestCommandTest, JsonListingReadsBack) {
    const std::string missing = dir.Path() + "/my \"best\\\".qbox";
    const CSplitRun run = RunIn(cwd, "-l --json --password-file=" + password + " " + container +
                                         " '" + missing + "'");
    EXPECT_EQ(run.status, 1) << run.err;
    for (const char c : run.out) {
        EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << run.out;
    }
    CJson document;
    ASSERT_NO_THROW(document = CJsonReader::Read(run.out)) << run.out;
    const CJson& containers = document["containers"];
    ASSERT_EQ(containers.items.size(), 2u);

    const CJson& listed = containers[0];
    EXPECT_EQ(listed["path"].text, container);
    EXPECT_TRUE(listed["complete"].boolean);
    const CJson& items = listed["items"];
    ASSERT_EQ(items.items.size(), 4u);
    const std::vector<std::string> paths = {"資料", "資料/説明.txt", "はじめに.txt", HOSTILE};
    for (std::size_t i = 0; i < paths.size(); ++i) {
        EXPECT_EQ(items[i]["path"].text, paths[i]);
        EXPECT_EQ(items[i]["folder"].boolean, i == 0);
        EXPECT_EQ(items[i]["readOnly"].boolean, i == 2);
        EXPECT_EQ(items[i]["modified"].text, "2024-01-17T21:20:00Z");
    }
    EXPECT_EQ(items[1]["size"].number, 3000);
    EXPECT_EQ(items[1]["stored"].number,
              static_cast<double>(ZlibStream(Sample().items[1].content).size()));
    EXPECT_EQ(items[0]["size"].number, 0);
    EXPECT_EQ(listed["total"]["files"].number, 3);
    EXPECT_EQ(listed["total"]["folders"].number, 1);
    EXPECT_EQ(listed["total"]["size"].number, 3110);

    EXPECT_EQ(containers[1]["path"].text, missing);
    EXPECT_FALSE(containers[1]["complete"].boolean);
    EXPECT_TRUE(containers[1]["items"].items.empty());
    EXPECT_NE(run.err.find("tivorn-cli: " + missing + ": "), std::string::npos) << run.err;
    ExpectCurrentFolderEmpty();
}

// Strict JSON readers (jq) take every listing: a lone surrogate of a Windows name and a byte of
// the container's path that is not UTF-8 are U+FFFD in "path", and the exact form stands beside
// it ("pathUtf16", "pathBytes"); a name that is valid Unicode has no such member.
TEST_F(ListTestCommandTest, JsonListingIsValidUnicodeWithExactForms) {
    CContainerWriter writer;
    writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(L"secret"));
    const std::pair<std::wstring, std::string> names[] = {
        {std::wstring(L"a") + static_cast<wchar_t>(0xD800) + L"b.txt",
         "[97,55296,98,46,116,120,116]"},
        {std::wstring(L"c") + static_cast<wchar_t>(VRAXLibV3::utility::kLoneUnitBase + 0xDCFF),
         "[99,56575]"},
        {L"plain.txt", "null"},
    };
    for (std::size_t i = 0; i < std::size(names); ++i) {
        CWriterItem item;
        item.fileId = i + 1;
        item.name = names[i].first;
        item.content = Bytes{'x'};
        writer.items.push_back(item);
    }
    const std::string odd = dir.Write("odd\xff.qbox", writer.Build());
    const CSplitRun json = RunIn(cwd, "-l --json --password-file " + password + " '" + odd + "'");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out.find("\\ud8"), std::string::npos) << json.out;
    EXPECT_EQ(json.out.find("\\udc"), std::string::npos) << json.out;
    if (std::system("command -v jq >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "jq is not installed";
    }
    const std::string listing = dir.Path() + "/listing.json";
    std::ofstream(listing, std::ios::binary) << json.out;
    const CRun read = RunShell("jq -c '.containers[0] | [.pathBytes, (.items[] | .pathUtf16)]' " +
                                   listing + " 2>&1",
                               "jq");
    std::string hex;
    for (const unsigned char b : odd) {
        static const char HEX[] = "0123456789abcdef";
        hex += HEX[b >> 4];
        hex += HEX[b & 0xF];
    }
    std::string expected = "[\"" + hex + "\"";
    for (const auto& name : names) {
        expected += "," + name.second;
    }
    EXPECT_EQ(read.out, expected + "]\n");
}

// Invisible and line-breaking characters in names are escaped in the table, as control
// characters are; the JSON document escapes them too and still reads back to the exact name.
TEST_F(ListTestCommandTest, InvisibleAndLineBreakingCharactersEscaped) {
    struct CCase {
        wchar_t c;
        std::string raw;     // UTF-8
        std::string escaped; // as the table shows it
    };
    const std::vector<CCase> cases = {
        {0x200B, "\xe2\x80\x8b", "\\u200b"}, // zero width space
        {0x200C, "\xe2\x80\x8c", "\\u200c"}, // zero width non-joiner
        {0x200D, "\xe2\x80\x8d", "\\u200d"}, // zero width joiner
        {0x200E, "\xe2\x80\x8e", "\\u200e"}, // left-to-right mark
        {0x2028, "\xe2\x80\xa8", "\\u2028"}, // line separator
        {0x2029, "\xe2\x80\xa9", "\\u2029"}, // paragraph separator
        {0xFEFF, "\xef\xbb\xbf", "\\ufeff"}, // zero width no-break space (BOM)
    };
    CContainerWriter writer;
    writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(L"secret"));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        CWriterItem item;
        item.fileId = i + 1;
        item.name = std::wstring(L"a") + cases[i].c + L"b" + std::to_wstring(i) + L".txt";
        item.content = Bytes{'x'};
        writer.items.push_back(item);
    }
    const std::string hidden = dir.Write("hidden.qbox", writer.Build());

    const CSplitRun table = RunIn(cwd, "-l --password-file " + password + " " + hidden);
    ASSERT_EQ(table.status, 0) << table.err;
    const CSplitRun json = RunIn(cwd, "-l --json --password-file " + password + " " + hidden);
    ASSERT_EQ(json.status, 0) << json.err;
    CJson document;
    ASSERT_NO_THROW(document = CJsonReader::Read(json.out)) << json.out;
    const CJson& items = document["containers"][0]["items"];
    ASSERT_EQ(items.items.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.escaped);
        const std::string n = std::to_string(i);
        EXPECT_NE(table.out.find("  a" + c.escaped + "b" + n + ".txt\n"), std::string::npos)
            << table.out;
        EXPECT_EQ(table.out.find(c.raw), std::string::npos) << "shown raw in the table";
        EXPECT_EQ(json.out.find(c.raw), std::string::npos) << "raw in the JSON document";
        EXPECT_EQ(items[i]["path"].text, "a" + c.raw + "b" + n + ".txt");
    }
}

// -t decrypts and inflates every body: a damaged one is named and the rest still checked; the
// exit status is the extraction's; nothing is written.
TEST_F(ListTestCommandTest, TestNamesDamagedItems) {
    struct CCase {
        std::string arguments;
        int status;
        std::vector<std::string> printed; // on stderr
    };
    const std::string pw = "--password-file " + password + " ";
    const std::vector<CCase> cases = {
        {"-t " + pw + container, 0, {"tested " + container + " (4 items, ", "): OK\n"}},
        {"-t " + pw + damagedContainer,
         1,
         {"tivorn-cli: " + damagedContainer + ": 資料/説明.txt: ファイルの解析に失敗しました\n",
          "(4 items, ", "): 1 damaged\n"}},
        {"-t " + pw + damagedContainer + " " + container,
         1,
         {"): 1 damaged\n", "tested " + container + " (4 items, "}},
        {"-t --password-file " + wrong + " " + container, 3, {"パスワードが違います"}},
        {"-q -t " + pw + container, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CSplitRun run = RunIn(cwd, c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const auto& text : c.printed) {
            EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
        }
        if (c.printed.empty()) {
            EXPECT_EQ(run.err, "");
        }
        // Only the damaged item is reported.
        EXPECT_EQ(run.err.find("はじめに.txt"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        ExpectCurrentFolderEmpty();
    }
}

} // namespace

namespace {

// The sample with its folder's file and the read-only file damaged: two items to pass over.
CContainerWriter TwiceDamaged() {
    CContainerWriter writer = Sample();
    for (const std::size_t i : {std::size_t{1}, std::size_t{2}}) {
        Bytes stream = ZlibStream(writer.items[i].content);
        stream.back() ^= 0x80;
        writer.items[i].stored = stream;
    }
    return writer;
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every line of text, in order.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

} // namespace

// -i and -x choose the items of a listing, a test, an extraction and -v's lines; a pattern
// that matches nothing is named and fails the run.
TEST_F(ListTestCommandTest, PatternsChooseItems) {
    const std::string pw = "--password-file " + password + " ";
    const std::string out = dir.Path() + "/out";
    struct CCase {
        std::string arguments;
        int status;
        std::vector<std::string> out, notOut, err;
    };
    const std::vector<CCase> cases = {
        {"-l -i 資料 " + pw + container, 0, {"資料/\n", "資料/説明.txt\n"}, {"はじめに"}, {}},
        {"-l --exclude=資料 -x 'red*' " + pw + container, 0, {"はじめに.txt\n"}, {"資料"}, {}},
        {"-l -i '**/*.txt' -x '資料' " + pw + container, 0, {"はじめに.txt\n"}, {"説明"}, {}},
        {"-l -i nothing -i 'は*' " + pw + container,
         1,
         {"はじめに.txt\n"},
         {"(incomplete)"},
         {"tivorn-cli: " + container + ": nothing: no item matches this pattern\n"}},
        {"-t -i '*.txt' " + pw + container, 0, {}, {}, {"tested " + container + " (2 items, "}},
        {"-v --folder-mode 1 -o " + out + " -x 'red*' " + pw + container,
         0,
         {"資料/\n資料/説明.txt\nはじめに.txt\n"},
         {"red"},
         {"→ " + out + ": 2 written"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        std::filesystem::remove_all(out);
        const CSplitRun run = RunIn(cwd, c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const auto& text : c.out) {
            EXPECT_NE(run.out.find(text), std::string::npos) << run.out;
        }
        for (const auto& text : c.notOut) {
            EXPECT_EQ(run.out.find(text), std::string::npos) << run.out;
        }
        for (const auto& text : c.err) {
            EXPECT_NE(run.err.find(text), std::string::npos) << run.err;
        }
        ExpectCurrentFolderEmpty();
    }

    // Extracting one file deep inside makes only its folders.
    std::filesystem::remove_all(out);
    const CSplitRun one =
        RunIn(cwd, "--folder-mode 1 -o " + out + " -i '**/説明.txt' " + pw + container);
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_TRUE(std::filesystem::exists(out + "/資料/説明.txt"));
    EXPECT_FALSE(std::filesystem::exists(out + "/はじめに.txt"));

    // A folder -o made is gone again when nothing went into it.
    const CSplitRun none = RunIn(cwd, "-o " + dir.Path() + "/new/deeper -i zzz " + pw + container);
    EXPECT_EQ(none.status, 1) << none.err;
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/new"));
}

// -O writes the chosen files' bytes in the container's order to standard output and nothing
// to disk; -v's lines then go to standard error.
TEST_F(ListTestCommandTest, StdoutCarriesTheFilesByteForByte) {
    const CSplitRun run =
        RunIn(cwd, "-O -v -x 'red*' --password-file " + password + " " + container);
    EXPECT_EQ(run.status, 0) << run.err;
    const Bytes first = TextBytes(3000, 2), second = TextBytes(100, 3);
    std::string expected(first.begin(), first.end());
    expected.append(second.begin(), second.end());
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(run.err, "資料/説明.txt\nはじめに.txt\n");
    ExpectCurrentFolderEmpty();

    // A damaged item is named and passed over: the files after it still come.
    const CSplitRun damaged =
        RunIn(cwd, "-O -x 'red*' --password-file " + password + " " + damagedContainer);
    EXPECT_EQ(damaged.status, 1) << damaged.err;
    EXPECT_EQ(damaged.out, std::string(second.begin(), second.end()));
    EXPECT_NE(damaged.err.find("資料/説明.txt: ファイルの解析に失敗しました"), std::string::npos)
        << damaged.err;

    const CSplitRun combined = RunIn(cwd, "-O -o x " + container);
    EXPECT_EQ(combined.status, 2);
    EXPECT_NE(combined.err.find("-O writes no file"), std::string::npos) << combined.err;
}

// An extraction goes on past damaged items: each is named on one line, leaves no file, the
// good ones are written, the summary counts the damage and the status is 1.
TEST_F(ListTestCommandTest, ExtractionGoesOnPastDamagedItems) {
    const std::string twice = dir.Write("twice.qbox", TwiceDamaged().Build());
    const std::string out = dir.Path() + "/out";
    const CSplitRun run =
        RunIn(cwd, "--folder-mode 1 -o " + out + " --password-file " + password + " " + twice);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_EQ(lines.size(), 3u) << run.err;
    EXPECT_EQ(lines[0], "tivorn-cli: " + twice + ": 資料/説明.txt: ファイルの解析に失敗しました");
    EXPECT_EQ(lines[1], "tivorn-cli: " + twice + ": はじめに.txt: ファイルの解析に失敗しました");
    EXPECT_NE(lines[2].find(": 1 written, 2 damaged ("), std::string::npos) << lines[2];
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
        names.push_back(entry.path().lexically_relative(out).string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{HOSTILE, "資料"}));
}

// Messages are one line each, the container named once.
TEST_F(ListTestCommandTest, OneLineMessages) {
    const std::string missing = dir.Path() + "/missing.qbox";
    const CSplitRun failed = RunIn(cwd, "-t " + missing);
    EXPECT_EQ(failed.status, 1);
    ASSERT_EQ(Lines(failed.err).size(), 1u) << failed.err;
    EXPECT_EQ(failed.err.rfind("tivorn-cli: " + missing + ": ", 0), 0u) << failed.err;
    EXPECT_EQ(failed.err.find(missing, 12 + missing.size()), std::string::npos) << failed.err;
}

// What a program reads is JSON, one object a line, each with its type: with --progress=json
// on standard error (messages and summaries become objects too, -q or not), and with
// --progress-fd on a descriptor of its own while standard error keeps its lines for people;
// for a good container, one with damaged items and ones that fail. jq reads the same lines.
TEST_F(ListTestCommandTest, JsonObjectsStayPure) {
    const std::string pw = "--password-file " + password + " ";
    const std::string missing = dir.Path() + "/missing.qbox";
    const std::string twice = dir.Write("twice.qbox", TwiceDamaged().Build());
    const std::string out = dir.Path() + "/out";
    const std::string objects = dir.Path() + "/objects.txt";
    const bool jq = std::system("command -v jq >/dev/null 2>&1") == 0;
    struct CCase {
        std::string arguments;
        int status;
        std::vector<std::string> types; // each appears in the stream, the first in first place
    };
    const std::vector<CCase> cases = {
        {"-t " + pw + container, 0, {"progress", "summary"}},
        {"-q -o " + out + " " + pw + twice, 1, {"progress", "message", "summary"}},
        {"-O -v -x 'red*' " + pw + container + " >/dev/null", 0, {"progress", "written"}},
        {"-t " + pw + missing + " " + container, 1, {"message", "progress", "summary"}},
        {"-t --password-file " + wrong + " " + container, 3, {"message"}},
        {"-t " + container, 3, {"message"}},
    };
    for (const auto& c : cases) {
        for (const bool own : {false, true}) {
            const std::string arguments = (own ? "--progress-fd 3 " : "--progress=json ") +
                                          c.arguments + (own ? " 3>" + objects : "");
            SCOPED_TRACE(arguments);
            std::filesystem::remove(objects);
            const CSplitRun run = RunIn(cwd, arguments);
            EXPECT_EQ(run.status, c.status) << run.err;
            const std::string stream = own ? Read(objects) : run.err;
            std::vector<std::string> types;
            for (const auto& line : Lines(stream)) {
                CJson object;
                ASSERT_NO_THROW(object = CJsonReader::Read(line)) << line;
                ASSERT_EQ(object.kind, CJson::KIND_OBJECT) << line;
                types.push_back(object["type"].text);
            }
            ASSERT_FALSE(types.empty()) << stream;
            EXPECT_EQ(types.front(), c.types.front()) << stream;
            for (const auto& type : c.types) {
                EXPECT_NE(std::find(types.begin(), types.end(), type), types.end())
                    << type << " missing in\n"
                    << stream;
            }
            if (own) {
                // Standard error keeps the lines people read, and no object.
                EXPECT_FALSE(run.err.empty());
                EXPECT_EQ(run.err.find('{'), std::string::npos) << run.err;
            } else if (jq) {
                std::ofstream(objects, std::ios::binary) << run.err;
                const CRun read = RunShell("jq -c .type " + objects + " 2>&1", "jq");
                EXPECT_EQ(read.status, 0) << read.out;
                EXPECT_EQ(Lines(read.out).size(), types.size()) << read.out;
            }
        }
    }
    // The last step of a run is complete, and the summary counts what the run did.
    const CSplitRun run =
        RunIn(cwd, "-t --progress=json --password-file " + password + " " + container);
    const std::vector<std::string> lines = Lines(run.err);
    ASSERT_GE(lines.size(), 2u) << run.err;
    const CJson last = CJsonReader::Read(lines[lines.size() - 2]);
    EXPECT_EQ(last["bytes"].number, last["totalBytes"].number) << run.err;
    EXPECT_EQ(last["items"].number, 4) << run.err;
    EXPECT_EQ(last["container"].text, container);
    const CJson summary = CJsonReader::Read(lines.back());
    EXPECT_EQ(summary["type"].text, "summary");
    EXPECT_EQ(summary["items"].number, 4);
    EXPECT_EQ(summary["damaged"].number, 0);
}
