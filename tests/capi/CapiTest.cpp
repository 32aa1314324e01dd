// The C interface of libtivorn, called as a user's program calls it: containers from a path, a
// descriptor and memory, every kind of key, the pull walk with its reads, patterns, extraction
// and its safety, cancel, errors and hostile bytes, two handles on two threads.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "capi/tivorn.h"
#include "library/crypto/rsa/CFactory.h"
#include "library/utility/CObjectRelease.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/TestBytes.h"
#include "tests/support/TestStreams.h"

using namespace tivorn::test;

namespace {

using Handle = std::unique_ptr<tivorn_container, decltype(&tivorn_free)>;

// The unique_ptr frees the handle with tivorn_free on every way out of a test, including the early
// return an ASSERT makes.
Handle NewHandle() {
    return Handle(tivorn_new(), &tivorn_free);
}

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty result, which the
// hostile-bytes case guards against with ASSERT_FALSE(sample.empty()).
Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The sample container in the source tree, which every case here unlocks with the password
// "tivorn".
std::string SamplePath() {
    return std::string(TIVORN_SOURCE_DIR) + "/examples/sample.qbox";
}

// One walked item as the C interface reports it. The defaulted == compares path, kind, size and
// every byte read, so two walks are equal only if all of these match item by item.
struct CItem {
    std::string path;
    bool folder = false;
    std::uint64_t size = 0;
    Bytes content;
    bool operator==(const CItem&) const = default;
};

// Walks every item, reading every file whole; the walk's final status in status.
std::vector<CItem> Walk(tivorn_container* h, int* status = nullptr) {
    std::vector<CItem> items;
    const tivorn_entry* e = nullptr;
    int s = TIVORN_OK;
    // Any status other than TIVORN_OK ends the loop. TIVORN_END is the normal end; anything else
    // is an error that is passed on as the walk's status.
    while ((s = tivorn_next(h, &e)) == TIVORN_OK) {
        CItem item{tivorn_entry_path(e), tivorn_entry_is_dir(e) != 0, tivorn_entry_size(e), {}};
        char buffer[700]; // not a divisor of the sizes: reads end inside chunks
        std::int64_t n = 0;
        // Reads until 0, the end of the body, or until a negative status. A folder gives 0 at
        // once, so its content stays empty.
        while ((n = tivorn_read(h, buffer, sizeof buffer)) > 0) {
            item.content.insert(item.content.end(), buffer, buffer + n);
        }
        // The item is kept even when its read failed, so the caller still sees the bytes that
        // arrived before the error.
        items.push_back(item);
        // A negative read result is an error status. It narrows to int, becomes the walk's status
        // and stops the walk there, without calling tivorn_next again.
        if (n < 0) {
            s = static_cast<int>(n);
            break;
        }
    }
    if (status != nullptr) {
        *status = s;
    }
    return items;
}

// An empty Bytes passes its data pointer with size 0. The failure cases show that null with 0 is
// answered with TIVORN_E_NOT_CONTAINER.
int OpenMemory(tivorn_container* h, const Bytes& bytes) {
    return tivorn_open_memory(h, bytes.data(), bytes.size());
}

// The length is strlen, so the terminator is not part of the password. A failed set is recorded,
// but the unlock is still tried, and its status is returned.
int UnlockWith(tivorn_container* h, const char* password) {
    EXPECT_EQ(tivorn_set_password(h, password, std::strlen(password)), TIVORN_OK);
    return tivorn_unlock(h);
}

// A container of the writer locked with the password "secret".
Bytes SecretContainer(CContainerWriter writer) {
    // The "secret" password block is added only when the writer has no key blocks, so a writer
    // that already carries its own blocks keeps them unchanged.
    if (writer.keyBlocks.empty()) {
        writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(L"secret"));
    }
    return writer.Build();
}

// parentId 0 puts the item at the top level. A nonzero id puts it under a folder; ThreeFiles uses
// 1 for "docs", its first item.
CWriterItem File(const std::wstring& name, Bytes content, std::uint64_t parent = 0) {
    CWriterItem item;
    item.name = name;
    item.content = std::move(content);
    item.parentId = parent;
    return item;
}

CWriterItem Folder(const std::wstring& name, std::uint64_t parent = 0) {
    CWriterItem item;
    item.name = name;
    item.folder = true;
    // 0x10 is the directory bit in the same attribute flags that mark 0x21 as read-only and
    // archive further down.
    item.attributes = 0x10;
    item.parentId = parent;
    return item;
}

// docs/ (1), docs/a.txt, docs/big.bin (300 KiB), top.txt.
CContainerWriter ThreeFiles() {
    // The file bodies total 5 + 307200 + 1000 = 308205 bytes, the total the cancel case expects
    // its progress function to see.
    CContainerWriter writer;
    writer.items = {Folder(L"docs"), File(L"a.txt", Bytes{'h', 'e', 'l', 'l', 'o'}, 1),
                    File(L"big.bin", NoiseBytes(300 * 1024), 1), File(L"top.txt", TextBytes(1000))};
    return writer;
}

class CapiTest : public ::testing::Test {
protected:
    // Each case starts with EnsureLibrary, so the library is set up before any tivorn_ call.
    void SetUp() override { EnsureLibrary(); }
};

TEST_F(CapiTest, PathDescriptorAndMemoryGiveTheSameItemsAsExtraction) {
    const Bytes sample = ReadAll(SamplePath());
    CTempDir dir;
    std::vector<std::vector<CItem>> walks;
    // Source 0 opens by path, 1 by descriptor and 2 from memory. All three walks must give the
    // same items.
    for (int source = 0; source < 3; ++source) {
        Handle h = NewHandle();
        int fd = -1;
        if (source == 0) {
            ASSERT_EQ(tivorn_open_path(h.get(), SamplePath().c_str()), TIVORN_OK);
        } else if (source == 1) {
            // The case closes this descriptor itself at the end of the loop body.
            fd = ::open(SamplePath().c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_EQ(tivorn_open_fd(h.get(), fd), TIVORN_OK);
        } else {
            ASSERT_EQ(OpenMemory(h.get(), sample), TIVORN_OK);
        }
        ASSERT_EQ(UnlockWith(h.get(), "tivorn"), TIVORN_OK) << tivorn_error_message(h.get());
        int status = 0;
        walks.push_back(Walk(h.get(), &status));
        EXPECT_EQ(status, TIVORN_END) << tivorn_error_message(h.get());
        // Extraction runs only on the memory handle, and only after that handle has walked to
        // TIVORN_END. The walk leaves the handle able to extract everything.
        if (source == 2) {
            ASSERT_EQ(tivorn_extract(h.get(), (dir.Path() + "/out").c_str(), 0), TIVORN_OK)
                << tivorn_error_message(h.get());
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Equal walks show the three ways of opening give the same paths, sizes and bytes.
    EXPECT_EQ(walks[0], walks[1]);
    EXPECT_EQ(walks[0], walks[2]);
    // Folders only need to exist on disk. Each file must match both its reported size and the
    // bytes written for it.
    std::size_t files = 0;
    for (const CItem& item : walks[0]) {
        const std::string written = dir.Path() + "/out/" + item.path;
        if (item.folder) {
            EXPECT_TRUE(std::filesystem::is_directory(written)) << written;
            continue;
        }
        ++files;
        EXPECT_EQ(item.content.size(), item.size) << item.path;
        EXPECT_EQ(item.content, ReadAll(written)) << item.path;
    }
    EXPECT_EQ(files, 3U);
}

TEST_F(CapiTest, EntriesCarryNamesTimesAndAttributes) {
    CContainerWriter writer;
    // A lone surrogate is no Unicode: U+FFFD in the UTF-8 path, the unit itself in UTF-16.
    CWriterItem odd = File(std::wstring(L"x") + wchar_t(0xD800) + L".txt", Bytes{'1'});
    odd.attributes = 0x21; // read-only, archive
    // A FILETIME counts 100 ns ticks from 1601. The first constant is the tick count from 1601 to
    // 1970, and 10^7 ticks make one second, so the value is Unix time 1700000000.
    // tivorn_entry_mtime reads it from slot 2.
    odd.fileTimes[2] = 116444736000000000ull + 10000000ull * 1700000000ull;
    writer.items = {odd};
    Handle h = NewHandle();
    ASSERT_EQ(OpenMemory(h.get(), SecretContainer(writer)), TIVORN_OK);
    ASSERT_EQ(UnlockWith(h.get(), "secret"), TIVORN_OK);
    const tivorn_entry* e = nullptr;
    ASSERT_EQ(tivorn_next(h.get(), &e), TIVORN_OK);
    // EF BF BD is U+FFFD in UTF-8, standing where the lone surrogate was.
    EXPECT_STREQ(tivorn_entry_path(e), "x\xEF\xBF\xBD.txt");
    std::size_t units = 0;
    const std::uint16_t* utf16 = tivorn_entry_path_utf16(e, &units);
    // The six UTF-16 units are 'x', 0xD800, '.', 't', 'x' and 't'. The surrogate is kept as it is,
    // not replaced.
    ASSERT_EQ(units, 6U);
    EXPECT_EQ(utf16[1], 0xD800);
    EXPECT_EQ(tivorn_entry_mtime(e), 1700000000);
    // Only the read-only bit, 0x1 of 0x21, is checked.
    EXPECT_EQ(tivorn_entry_attributes(e) & 0x1U, 0x1U);
    EXPECT_EQ(tivorn_entry_size(e), 1U);
    EXPECT_EQ(tivorn_entry_is_dir(e), 0);
    // After the only item, the walk ends and the entry pointer is set back to null.
    EXPECT_EQ(tivorn_next(h.get(), &e), TIVORN_END);
    EXPECT_EQ(e, nullptr);
}

// Every kind of key, alone and together: the kinds listed, the right secrets unlock, a wrong
// one does not.
TEST_F(CapiTest, EachKindOfKeyUnlocks) {
    // A fresh 2048-bit RSA pair is made each run. The public DER goes into the container's key
    // block, and the private DER is what the handle is given.
    VRAXLibV3::utility::CObjectRelease<VRAXLibV3::EnDecrypt::Rsa::IKeyGenerator*> generator(
        VRAXLibV3::EnDecrypt::CFactory::NewRsaKeyGenerator());
    ASSERT_TRUE(generator->GenerateKey(2048));
    Bytes publicDer;
    Bytes privateDer;
    ASSERT_TRUE(generator->ExportPublicKey(publicDer));
    ASSERT_TRUE(generator->ExportPrivateKey(privateDer));
    const Bytes keyFile = TextBytes(5000, 7);
    const Bytes keyHash = Md5(keyFile); // a key file under 64 KiB hashes whole
    CTempDir dir;
    // The same key file bytes are also written to disk for the case that names the key file by
    // path.
    const std::string keyPath = dir.Write("key.bin", keyFile);

    // The secrets handed to the handle before an unlock. keyFileAsPath chooses tivorn_set_key_file
    // over passing the bytes, and it matters only when keyFile is set.
    struct CSecrets {
        const char* password = nullptr;
        bool keyFile = false;
        bool keyFileAsPath = false;
        bool privateKey = false;
    };
    struct CCase {
        const char* name;
        std::shared_ptr<IKeyBlockWriter> block;
        std::vector<std::uint32_t> kinds; // a multi-factor key comes after a decoy password block
        CSecrets right;
        CSecrets wrong;
    };
    CMultiAuthSecrets passwordAndFile{
        TIVORN_KEY_PASSWORD | TIVORN_KEY_KEY_FILE, L"pw", keyHash, {}, {}};
    CMultiAuthSecrets passwordAndRsa{
        TIVORN_KEY_PASSWORD | TIVORN_KEY_PRIVATE_KEY, L"pw", {}, {}, publicDer};
    // Each wrong set of secrets comes close to the right one. "pass" differs only in the umlaut,
    // which the right secret gives as UTF-8 C3 A4. The multi-factor cases supply only the
    // password, or a wrong password with the right private key.
    const CCase cases[] = {
        {"password",
         std::make_shared<CPasswordKeyBlockWriter>(L"p\u00e4ss"),
         {TIVORN_KEY_PASSWORD},
         {"p\xC3\xA4ss"},
         {"pass"}},
        {"key file bytes",
         std::make_shared<CFileHashKeyBlockWriter>(keyHash),
         {TIVORN_KEY_KEY_FILE},
         {nullptr, true},
         {"pw"}},
        {"key file path",
         std::make_shared<CFileHashKeyBlockWriter>(keyHash),
         {TIVORN_KEY_KEY_FILE},
         {nullptr, true, true},
         {nullptr, false, false, true}},
        {"private key",
         std::make_shared<CPublicKeyKeyBlockWriter>(publicDer),
         {TIVORN_KEY_PRIVATE_KEY},
         {nullptr, false, false, true},
         {"pw", true}},
        {"password and key file",
         std::make_shared<CMultiAuthKeyBlockWriter>(passwordAndFile),
         {TIVORN_KEY_PASSWORD, TIVORN_KEY_PASSWORD | TIVORN_KEY_KEY_FILE},
         {"pw", true},
         {"pw"}},
        {"password and private key",
         std::make_shared<CMultiAuthKeyBlockWriter>(passwordAndRsa),
         {TIVORN_KEY_PASSWORD, TIVORN_KEY_PASSWORD | TIVORN_KEY_PRIVATE_KEY},
         {"pw", false, false, true},
         {"wrong", false, false, true}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CContainerWriter writer = ThreeFiles();
        writer.keyBlocks = {c.block};
        // Two expected kinds mark a multi-factor case. The decoy block first is why
        // tivorn_accepted_keys lists the password kind alone before the combined kind.
        if (c.kinds.size() == 2) {
            // As the full edition writes them: the first key block is of a single kind.
            writer.keyBlocks.insert(writer.keyBlocks.begin(),
                                    std::make_shared<CDecoyPasswordKeyBlockWriter>());
        }
        const Bytes container = writer.Build();
        // An ASSERT inside this lambda returns only from the lambda, so the case goes on to its
        // unlock status check even after a failed set.
        const auto give = [&](tivorn_container* h, const CSecrets& s) {
            if (s.password != nullptr) {
                ASSERT_EQ(tivorn_set_password(h, s.password, std::strlen(s.password)), TIVORN_OK);
            }
            if (s.keyFile && s.keyFileAsPath) {
                ASSERT_EQ(tivorn_set_key_file(h, keyPath.c_str()), TIVORN_OK);
            } else if (s.keyFile) {
                ASSERT_EQ(tivorn_set_key_file_bytes(h, keyFile.data(), keyFile.size()), TIVORN_OK);
            }
            if (s.privateKey) {
                ASSERT_EQ(tivorn_set_private_key(h, privateDer.data(), privateDer.size()),
                          TIVORN_OK);
            }
        };
        Handle h = NewHandle();
        ASSERT_EQ(OpenMemory(h.get(), container), TIVORN_OK);
        std::uint32_t kinds[4] = {};
        std::size_t count = 0;
        ASSERT_EQ(tivorn_accepted_keys(h.get(), kinds, 4, &count), TIVORN_OK);
        ASSERT_EQ(count, c.kinds.size());
        EXPECT_EQ(std::vector<std::uint32_t>(kinds, kinds + count), c.kinds);

        // The wrong secrets fail with the Japanese "Wrong password" text, since Japanese is the
        // default language.
        give(h.get(), c.wrong);
        EXPECT_EQ(tivorn_unlock(h.get()), TIVORN_E_BAD_KEY);
        EXPECT_STREQ(tivorn_error_message(h.get()), "パスワードが違います");
        const tivorn_entry* e = nullptr;
        // A handle whose unlock failed is still locked, so walking is refused as out of order.
        EXPECT_EQ(tivorn_next(h.get(), &e), TIVORN_E_STATE);
        // The secrets went with the attempt: unlocking again has none to try.
        EXPECT_EQ(tivorn_unlock(h.get()), TIVORN_E_BAD_KEY);
        // The second unlock fails for a different reason, no secrets at all, and the message no
        // longer says the password was wrong.
        EXPECT_STRNE(tivorn_error_message(h.get()), "パスワードが違います");

        give(h.get(), c.right);
        ASSERT_EQ(tivorn_unlock(h.get()), TIVORN_OK) << tivorn_error_message(h.get());
        int status = 0;
        // Four items: the docs folder and the three files.
        EXPECT_EQ(Walk(h.get(), &status).size(), 4U);
        EXPECT_EQ(status, TIVORN_END);
    }
}

// The walk reads a body in part, passes over others, finds by path and starts again; every
// byte read is the item's.
TEST_F(CapiTest, WalkReadsInPartSkipsAndFinds) {
    CContainerWriter writer = ThreeFiles();
    const Bytes container = SecretContainer(writer);
    Handle h = NewHandle();
    ASSERT_EQ(OpenMemory(h.get(), container), TIVORN_OK);
    char buffer[100];
    // Reading is refused before the unlock. After the unlock it is still refused until tivorn_next
    // has chosen an entry.
    EXPECT_EQ(tivorn_read(h.get(), buffer, sizeof buffer), TIVORN_E_STATE);
    ASSERT_EQ(UnlockWith(h.get(), "secret"), TIVORN_OK);
    EXPECT_EQ(tivorn_read(h.get(), buffer, sizeof buffer), TIVORN_E_STATE);

    const tivorn_entry* e = nullptr;
    ASSERT_EQ(tivorn_next(h.get(), &e), TIVORN_OK); // docs
    // A folder has no body, so reading it gives 0 at once.
    EXPECT_EQ(tivorn_read(h.get(), buffer, sizeof buffer), 0);
    // Calling next without reading passes over the rest of a.txt's body.
    ASSERT_EQ(tivorn_next(h.get(), &e), TIVORN_OK); // docs/a.txt, passed over
    ASSERT_EQ(tivorn_next(h.get(), &e), TIVORN_OK); // docs/big.bin, read in part
    ASSERT_STREQ(tivorn_entry_path(e), "docs/big.bin");
    // Only 10 bytes of big.bin are read. The next call must skip the rest, and the following read
    // must still give top.txt's own bytes.
    ASSERT_EQ(tivorn_read(h.get(), buffer, 10), 10);
    EXPECT_EQ(std::memcmp(buffer, writer.items[2].content.data(), 10), 0);
    ASSERT_EQ(tivorn_next(h.get(), &e), TIVORN_OK);
    ASSERT_STREQ(tivorn_entry_path(e), "top.txt");
    // The buffer is larger than the 1000-byte body. This single read returns exactly 1000 and
    // nothing past the body.
    Bytes top(2000);
    ASSERT_EQ(tivorn_read(h.get(), top.data(), top.size()), 1000);
    top.resize(1000);
    EXPECT_EQ(top, writer.items[3].content);
    EXPECT_EQ(tivorn_next(h.get(), &e), TIVORN_END);

    // find works even after the walk has ended, and leaves the found entry ready to be read.
    ASSERT_EQ(tivorn_find(h.get(), "docs/a.txt", &e), TIVORN_OK);
    ASSERT_EQ(tivorn_read(h.get(), buffer, sizeof buffer), 5);
    EXPECT_EQ(std::memcmp(buffer, "hello", 5), 0);
    // A path that is not in the container gives TIVORN_END, not an error status.
    EXPECT_EQ(tivorn_find(h.get(), "missing", &e), TIVORN_END);
    // rewind starts the walk again at the first item.
    ASSERT_EQ(tivorn_rewind(h.get()), TIVORN_OK);
    ASSERT_EQ(tivorn_next(h.get(), &e), TIVORN_OK);
    EXPECT_STREQ(tivorn_entry_path(e), "docs");
}

TEST_F(CapiTest, PatternsChooseTheWalkAndTheExtraction) {
    const Bytes container = SecretContainer(ThreeFiles());
    CTempDir dir;
    Handle h = NewHandle();
    ASSERT_EQ(OpenMemory(h.get(), container), TIVORN_OK);
    ASSERT_EQ(UnlockWith(h.get(), "secret"), TIVORN_OK);
    // Including "docs" takes the folder and its contents. The exclusion then removes big.bin, so
    // the exclusion wins where both patterns match.
    ASSERT_EQ(tivorn_add_pattern(h.get(), TIVORN_INCLUDE, "docs"), TIVORN_OK);
    ASSERT_EQ(tivorn_add_pattern(h.get(), TIVORN_EXCLUDE, "docs/*.bin"), TIVORN_OK);
    // 3 is neither TIVORN_INCLUDE nor TIVORN_EXCLUDE in this case, and an empty pattern is refused
    // as well.
    EXPECT_EQ(tivorn_add_pattern(h.get(), 3, "x"), TIVORN_E_INVALID_ARG);
    EXPECT_EQ(tivorn_add_pattern(h.get(), TIVORN_INCLUDE, ""), TIVORN_E_INVALID_ARG);
    std::vector<std::string> paths;
    for (const CItem& item : Walk(h.get())) {
        paths.push_back(item.path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"docs", "docs/a.txt"}));
    const std::string out = dir.Path() + "/out";
    // Extraction keeps the same patterns as the walk did on this handle, so top.txt and big.bin
    // are never written.
    ASSERT_EQ(tivorn_extract(h.get(), out.c_str(), 0), TIVORN_OK) << tivorn_error_message(h.get());
    EXPECT_EQ(ReadAll(out + "/docs/a.txt"), (Bytes{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_FALSE(std::filesystem::exists(out + "/docs/big.bin"));
    EXPECT_FALSE(std::filesystem::exists(out + "/top.txt"));
}

// Nothing is written outside the folder: a link standing in it is not followed. Existing files
// are kept unless replacing is asked for.
TEST_F(CapiTest, ExtractionStaysInsideTheFolder) {
    const Bytes container = SecretContainer(ThreeFiles());
    CTempDir dir;
    const std::string out = dir.Path() + "/out";
    const std::string outside = dir.Path() + "/outside";
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(outside);
    // out/docs is a link to outside. Every docs/ item would pass through it if links were
    // followed.
    std::filesystem::create_directory_symlink(outside, out + "/docs");
    { std::ofstream(out + "/top.txt") << "mine"; }

    Handle h = NewHandle();
    ASSERT_EQ(OpenMemory(h.get(), container), TIVORN_OK);
    ASSERT_EQ(UnlockWith(h.get(), "secret"), TIVORN_OK);
    // Unknown flag bits, here 0xF0, are refused before anything is written.
    EXPECT_EQ(tivorn_extract(h.get(), out.c_str(), 0xF0), TIVORN_E_INVALID_ARG);
    // With SKIP_FAILED, the items that cannot be written, under the link and over the existing
    // top.txt, still end in TIVORN_OK.
    const int status = tivorn_extract(h.get(), out.c_str(), TIVORN_EXTRACT_SKIP_FAILED);
    EXPECT_EQ(status, TIVORN_OK) << tivorn_error_message(h.get());
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    EXPECT_EQ(ReadAll(out + "/top.txt"), (Bytes{'m', 'i', 'n', 'e'}));
    // REPLACE overwrites top.txt with its 1000 container bytes. outside stays empty, so replacing
    // does not follow the link either.
    ASSERT_EQ(
        tivorn_extract(h.get(), out.c_str(), TIVORN_EXTRACT_SKIP_FAILED | TIVORN_EXTRACT_REPLACE),
        TIVORN_OK);
    EXPECT_EQ(ReadAll(out + "/top.txt").size(), 1000U);
    EXPECT_TRUE(std::filesystem::is_empty(outside));
}

// A progress function that answers nonzero cancels: the status says so and no partial file is
// left, under its own name or a temporary one.
TEST_F(CapiTest, ProgressCanCancel) {
    const Bytes container = SecretContainer(ThreeFiles());
    CTempDir dir;
    const std::string out = dir.Path() + "/out";
    Handle h = NewHandle();
    ASSERT_EQ(OpenMemory(h.get(), container), TIVORN_OK);
    ASSERT_EQ(UnlockWith(h.get(), "secret"), TIVORN_OK);
    struct CSeen {
        int calls = 0;
        std::uint64_t total = 0;
    } seen;
    // Cancels once more than 100000 bytes are done. a.txt, at 5 bytes, is already complete by
    // then, and big.bin's 307200 bytes take the count past the limit, so the stop comes inside
    // big.bin.
    const auto stopInBig = [](void* user, std::uint64_t done, std::uint64_t total) {
        auto* s = static_cast<CSeen*>(user);
        ++s->calls;
        s->total = total;
        return done > 100000 ? 1 : 0; // inside big.bin
    };
    ASSERT_EQ(tivorn_set_progress(h.get(), stopInBig, &seen), TIVORN_OK);
    EXPECT_EQ(tivorn_extract(h.get(), out.c_str(), 0), TIVORN_E_CANCELLED);
    EXPECT_STREQ(tivorn_error_message(h.get()), "作業を中断しました");
    EXPECT_GT(seen.calls, 1);
    // total counts the bodies of all three files, 5 + 307200 + 1000 = 308205, not just the file in
    // progress.
    EXPECT_EQ(seen.total, 5U + 300U * 1024U + 1000U);
    std::vector<std::string> files;
    // Any leftover partial or temporary file would show up here as a regular file. Only the
    // finished a.txt may remain: big.bin is removed and top.txt is never started.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path().lexically_relative(out).string());
        }
    }
    EXPECT_EQ(files, std::vector<std::string>{"docs/a.txt"});
}

// Failures are statuses with the programs' messages; calls out of order are refused.
TEST_F(CapiTest, FailuresAreStatusesWithMessages) {
    CContainerWriter newer = ThreeFiles();
    // Version 3 is newer than the reader accepts, so opening it is TIVORN_E_UNSUPPORTED rather
    // than not-a-container.
    newer.version = 3;
    const Bytes newerBytes = SecretContainer(newer);
    const Bytes text(200, 'x');
    struct CCase {
        const char* name;
        const Bytes* bytes;
        int status;
        const char* message;
    };
    const CCase cases[] = {
        {"text", &text, TIVORN_E_NOT_CONTAINER, "Quelboxのファイルではありません"},
        {"newer version", &newerBytes, TIVORN_E_UNSUPPORTED,
         "バージョンが異なるため復号化できません"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        Handle h = NewHandle();
        EXPECT_EQ(OpenMemory(h.get(), *c.bytes), c.status);
        EXPECT_EQ(tivorn_error_status(h.get()), c.status);
        // rfind at position 0 checks that the message starts with the expected text; anything
        // after it is allowed.
        EXPECT_EQ(std::string(tivorn_error_message(h.get())).rfind(c.message, 0), 0U)
            << tivorn_error_message(h.get());
        // Nothing open: every later call is out of order.
        EXPECT_EQ(tivorn_unlock(h.get()), TIVORN_E_STATE);
        const tivorn_entry* e = nullptr;
        EXPECT_EQ(tivorn_next(h.get(), &e), TIVORN_E_STATE);
    }

    Handle h = NewHandle();
    // Null memory of size 0 is not a container, rather than an invalid argument.
    EXPECT_EQ(tivorn_open_memory(h.get(), nullptr, 0), TIVORN_E_NOT_CONTAINER);
    EXPECT_EQ(tivorn_open_path(h.get(), "/nonexistent/c.qbox"), TIVORN_E_SYSTEM);
    // A system failure keeps its errno, here ENOENT for the missing path.
    EXPECT_EQ(tivorn_error_errno(h.get()), ENOENT);
    EXPECT_EQ(tivorn_open_path(h.get(), nullptr), TIVORN_E_INVALID_ARG);
    EXPECT_EQ(tivorn_open_fd(h.get(), -1), TIVORN_E_INVALID_ARG);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    // A pipe's read end is refused just as -1 is.
    EXPECT_EQ(tivorn_open_fd(h.get(), fds[0]), TIVORN_E_INVALID_ARG);
    ::close(fds[0]);
    ::close(fds[1]);
    EXPECT_EQ(tivorn_open_path(nullptr, "x"), TIVORN_E_INVALID_ARG);
    ASSERT_EQ(tivorn_open_path(h.get(), SamplePath().c_str()), TIVORN_OK);
    // A successful open leaves an empty message, replacing the earlier ENOENT one.
    EXPECT_STREQ(tivorn_error_message(h.get()), "");
    EXPECT_EQ(tivorn_set_password(h.get(), "", 0), TIVORN_E_INVALID_ARG);
    EXPECT_EQ(tivorn_set_key_file(h.get(), "/nonexistent/key"), TIVORN_E_SYSTEM);
    // Extracting from a handle that is open but still locked is out of order.
    EXPECT_EQ(tivorn_extract(h.get(), "/tmp", 0), TIVORN_E_STATE);
}

// Damaged bytes give a status: the sample cut at every length and with each byte changed, from
// memory, opened, unlocked and read whole. A body cut short is damaged.
TEST_F(CapiTest, HostileBytesGiveStatusesNeverACrash) {
    const Bytes sample = ReadAll(SamplePath());
    ASSERT_FALSE(sample.empty());
    // Each stage runs only if the one before returned TIVORN_OK. The result must be TIVORN_END or
    // below, and any negative status must come with a message.
    const auto tryAll = [](const Bytes& bytes) {
        Handle h = NewHandle();
        int status = OpenMemory(h.get(), bytes);
        if (status == TIVORN_OK) {
            status = UnlockWith(h.get(), "tivorn");
        }
        if (status == TIVORN_OK) {
            Walk(h.get(), &status);
        }
        EXPECT_LE(status, TIVORN_END);
        if (status < 0) {
            EXPECT_STRNE(tivorn_error_message(h.get()), "");
        }
        return status;
    };
    // No strict prefix of the sample may walk to a clean end: every cut must show as an error
    // somewhere.
    for (std::size_t size = 0; size < sample.size(); ++size) {
        const Bytes cut(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(tryAll(cut), TIVORN_END) << size;
    }
    for (std::size_t at = 0; at < sample.size(); ++at) {
        Bytes changed = sample;
        // Each byte in turn is XORed with 0x5A. Only the status range and the message are checked,
        // since a change may still walk to the end.
        changed[at] ^= 0x5A;
        tryAll(changed);
    }

    // The last 16 bytes gone: the last body is damaged, found while it is read.
    const Bytes cut(sample.begin(), sample.end() - 16);
    Handle h = NewHandle();
    ASSERT_EQ(OpenMemory(h.get(), cut), TIVORN_OK);
    ASSERT_EQ(UnlockWith(h.get(), "tivorn"), TIVORN_OK);
    int status = 0;
    Walk(h.get(), &status);
    // Opening and unlocking still succeed without the last 16 bytes. The damage is found only
    // while the last body is read.
    EXPECT_EQ(status, TIVORN_E_DAMAGED) << tivorn_error_message(h.get());
}

TEST_F(CapiTest, TwoHandlesOnTwoThreads) {
    CContainerWriter writer;
    // Forty files of 20000 bytes each, each from its own seed i + 1, so every body differs.
    for (int i = 0; i < 40; ++i) {
        writer.items.push_back(File(L"f" + std::to_wstring(i), NoiseBytes(20000, i + 1)));
    }
    const Bytes container = SecretContainer(writer);
    std::vector<CItem> walks[2];
    int statuses[2] = {};
    // Each thread has its own handle over the shared container bytes, and writes only its own
    // slot. The slots are read only after both joins.
    const auto run = [&](int i) {
        Handle h = NewHandle();
        // 0 here is compared where the other calls use TIVORN_OK.
        if (OpenMemory(h.get(), container) == TIVORN_OK && UnlockWith(h.get(), "secret") == 0) {
            walks[i] = Walk(h.get(), &statuses[i]);
        }
    };
    std::thread first(run, 0);
    std::thread second(run, 1);
    first.join();
    second.join();
    EXPECT_EQ(statuses[0], TIVORN_END);
    EXPECT_EQ(statuses[1], TIVORN_END);
    ASSERT_EQ(walks[0].size(), 40U);
    EXPECT_EQ(walks[0], walks[1]);
    // The walk order matches the writer's item order, so item i must carry the i-th body.
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(walks[0][static_cast<std::size_t>(i)].content, writer.items[i].content);
    }
}

} // namespace
