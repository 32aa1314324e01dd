// The system calls the writer spends on each file, counted by interposing close and the time
// calls in this test program: the library is linked into it, so its calls land here first.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "library/utility/VRAXV3Error.h"
#include "tests/library/engine/ExtractorTestSupport.h"
#include "tests/support/LibraryFixture.h"

using namespace tivorn::test;

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::uint64_t> g_closes{0};
std::atomic<std::uint64_t> g_times{0};

template <typename Function> Function Next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int close(int fd) {
    static const auto next = Next<int (*)(int)>("close");
    if (g_counting.load(std::memory_order_relaxed)) {
        ++g_closes;
    }
    return next(fd);
}

extern "C" int futimens(int fd, const timespec times[2]) noexcept {
    static const auto next = Next<int (*)(int, const timespec*)>("futimens");
    if (g_counting.load(std::memory_order_relaxed)) {
        ++g_times;
    }
    return next(fd, times);
}

extern "C" int utimensat(int dirfd, const char* path, const timespec times[2], int flags) noexcept {
    static const auto next = Next<int (*)(int, const char*, const timespec*, int)>("utimensat");
    if (g_counting.load(std::memory_order_relaxed)) {
        ++g_times;
    }
    return next(dirfd, path, times, flags);
}

namespace {

struct CCalls {
    std::uint64_t closes = 0;
    std::uint64_t times = 0;
};

// Extracts FOLDERS folders, then files of one byte dealt to them in turn, so that each file
// goes to another folder than the one before; the calls counted over the whole run.
CCalls ExtractDealt(std::uint64_t files, const std::string& name) {
    constexpr std::uint64_t FOLDERS = 8;
    CContainerWriter writer;
    for (std::uint64_t f = 0; f < FOLDERS; ++f) {
        CWriterItem folder;
        folder.name = L"d" + std::to_wstring(f);
        folder.folder = true;
        folder.attributes = 0x10;
        writer.items.push_back(folder);
    }
    for (std::uint64_t i = 0; i < files; ++i) {
        CWriterItem file;
        file.name = L"f" + std::to_wstring(i);
        file.parentId = 1 + i % FOLDERS; // ids count from 1
        file.content = Bytes{'x'};
        writer.items.push_back(file);
    }
    CTempDir dir;
    CExtractionRecord record;
    g_closes = 0;
    g_times = 0;
    g_counting = true;
    const std::uint32_t status =
        ExtractContainer(writer, dir, name, dir.Path() + "/out", {}, record);
    g_counting = false;
    EXPECT_EQ(status, VRAXV3_OK);
    struct stat st {};
    EXPECT_EQ(::stat((dir.Path() + "/out/d7").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1705526400) << "folder times set after their content";
    return {g_closes.load(), g_times.load()};
}

// Files dealt in turn to a few folders: each file costs one descriptor and one time call, the
// folders are not reopened nor their times set again for every file. The calls of the run
// itself (the container, the base folder, the folders) are the same for both sizes.
TEST(WriterCallsTest, OneDescriptorAndOneTimeCallPerFileAcrossFolders) {
    EnsureLibrary();
    constexpr std::uint64_t FILES = 64;
    const CCalls few = ExtractDealt(FILES, "few.qbox");
    const CCalls more = ExtractDealt(2 * FILES, "more.qbox");
    EXPECT_EQ(more.closes - few.closes, FILES);
    EXPECT_EQ(more.times - few.times, FILES);
}

} // namespace
