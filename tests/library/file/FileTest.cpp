/*
 * Tests the library's file object from the factory: each test opens files in a per-process
 * temporary folder and checks positions, sizes and how failures are reported. The fixture creates
 * the folder and a fresh file object before each test and removes the folder afterwards. Failure
 * runs a call and turns whatever it throws into the library's status record, so a test can compare
 * the status, the errno and the message without catching anything itself.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "library/file/CFileFactory.h"
#include "library/interface/ExceptionStatus.h"
#include "library/utility/CExceptionWinImpl.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;
namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        tivorn::test::EnsureLibrary();
        // The process id keeps test programs that run at the same time out of each other's
        // folders; tests within one program reuse the same path, which works because TearDown
        // removes it after each test.
        dir = fs::temp_directory_path() / ("tivorn-file-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file.Reset(CFileFactory::NewFile());
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs f and returns the status and errno it failed with.
    template <class F> Exception::CExceptionStatus Failure(F f) {
        try {
            f();
        } catch (...) {
            return Exception::ConvertCurrentException();
        }
        // Nothing was thrown, so a zero status and code with an empty message stand for success.
        return {0, 0, {}};
    }

    fs::path dir;
    utility::CObjectRelease<IFile*> file;
};

} // namespace

TEST_F(FileTest, OpenFailuresCarryErrnoAndPath) {
    const std::wstring missing = (dir / "missing.qbox").wstring();
    auto s = Failure([&] { file->Open(missing, FILE_OPEN_READ_EXISTING); });
    EXPECT_EQ(s.status, VRAXV3_E_WIN32);
    EXPECT_EQ(s.systemCode, static_cast<std::uint32_t>(ENOENT));
    // The failure's message carries the path that could not be opened.
    EXPECT_EQ(s.message, missing);
    EXPECT_FALSE(file->IsOpen());

    // A plain read open of a name that does not exist is expected to report EINVAL, not the ENOENT
    // of the read-existing mode above.
    s = Failure([&] { file->Open((dir / "x").wstring(), FILE_OPEN_READ); });
    EXPECT_EQ(s.systemCode, static_cast<std::uint32_t>(EINVAL));

    // The folder itself, opened for reading, is refused with EISDIR.
    s = Failure([&] { file->Open(dir.wstring(), FILE_OPEN_READ_EXISTING); });
    EXPECT_EQ(s.systemCode, static_cast<std::uint32_t>(EISDIR));
}

TEST_F(FileTest, ReadSeekAndSize) {
    std::ofstream(dir / "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E.bin") << "hello world";
    const std::wstring path = dir.wstring() + L"/\u65E5\u672C\u8A9E.bin"; // UTF-8 on disk
    file->Open(path, FILE_OPEN_READ_EXISTING);
    EXPECT_EQ(file->Tell(), 0);
    file->Seek(6, FILE_SEEK_BEGIN);
    EXPECT_EQ(file->GetSize(), 11);
    EXPECT_EQ(file->Tell(), 6); // size leaves the position alone
    char buf[16] = {};
    EXPECT_EQ(file->Read(buf, 16), 5u);
    EXPECT_EQ(std::string(buf, 5), "world");
    // Seek returns the new position: the end at 11 minus 5 gives 6.
    EXPECT_EQ(file->Seek(-5, FILE_SEEK_END), 6);
    EXPECT_EQ(file->Seek(1, 99), 1); // unknown method counts from the start
    EXPECT_EQ(file->GetPath(), path);
    file->Close();
    EXPECT_TRUE(file->GetPath().empty());
}

TEST_F(FileTest, PositionFollowsReadsAndBadSeeksLeaveIt) {
    std::ofstream(dir / "a.bin") << "0123456789";
    file->Open((dir / "a.bin").wstring(), FILE_OPEN_READ_EXISTING);
    char buf[4] = {};
    EXPECT_EQ(file->Read(buf, 3), 3u);
    EXPECT_EQ(file->Read(buf, 3), 3u); // each read goes on where the last one ended
    EXPECT_EQ(std::string(buf, 3), "345");
    // Two reads of 3 leave the position at 6; stepping back 2 gives 4, so the next byte read is
    // '4' and the position becomes 5.
    EXPECT_EQ(file->Seek(-2, FILE_SEEK_CURRENT), 4);
    EXPECT_EQ(file->Read(buf, 1), 1u);
    EXPECT_EQ(buf[0], '4');

    // Each seek would go below byte 0 or past the 64-bit range: from 5, -6 gives -1; from the end
    // at 10, -11 gives -1; and the end plus INT64_MAX overflows. Each must fail with EINVAL and
    // keep the position at 5.
    for (auto [offset, method] : {std::pair<std::int64_t, std::uint32_t>{-1, FILE_SEEK_BEGIN},
                                  {-6, FILE_SEEK_CURRENT},
                                  {-11, FILE_SEEK_END},
                                  {INT64_MAX, FILE_SEEK_END}}) {
        const auto s = Failure([&] { file->Seek(offset, method); });
        EXPECT_EQ(s.systemCode, static_cast<std::uint32_t>(EINVAL)) << offset << " " << method;
        EXPECT_EQ(file->Tell(), 5);
    }
    EXPECT_EQ(file->Seek(20, FILE_SEEK_BEGIN), 20); // past the end: reads give nothing
    EXPECT_EQ(file->Read(buf, 4), 0u);

    // A device has no positions of its own to keep: it is read as a stream.
    file->Open(L"/dev/zero", FILE_OPEN_READ_EXISTING);
    // The byte is set nonzero first, so the zero checked below can only come from the read.
    buf[0] = 1;
    EXPECT_EQ(file->Read(buf, 4), 4u);
    EXPECT_EQ(buf[0], 0);
}
