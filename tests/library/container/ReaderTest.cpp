/*
 * Exercises the three readers the container code reads through: a buffer reader that decodes
 * little-endian integers from memory, a window reader that presents a slice of an inner file
 * reader as if it began at offset zero, and the plain file reader's error reporting. Each failure
 * is caught with StatusOf, whose result carries a status, a system code and a message that the
 * expectations compare. The window and file cases call EnsureLibrary first and write their input
 * files into a CTempDir.
 */
#include <gtest/gtest.h>

#include "library/container/read/CBufferReaderImpl.h"
#include "library/container/read/CFactory.h"
#include "library/container/read/COffsetFileReader.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/StringConvert.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/StatusOf.h"
#include "tests/support/TestBytes.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

TEST(Reader, BufferReaderReadsLittleEndianAndStopsAtTheEnd) {
    // Eleven bytes are consumed as follows: a qword takes the first eight, and a signed word takes
    // the next two (0xFF 0xFF, read as -1). That leaves one byte, which is too few for a dword.
    const Bytes data{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xFF, 0xFF, 0x09};
    OVFile::CBufferReaderImpl reader(data.data(), data.size());
    std::uint64_t q = 0;
    std::int16_t s = 0;
    // Bytes come least significant first, so 01 through 08 become 0x0807060504030201.
    reader.ReadQword(q);
    reader.ReadWord(s);
    EXPECT_EQ(q, 0x0807060504030201ull);
    EXPECT_EQ(s, -1);
    EXPECT_EQ(reader.GetRemaining(), 1u);
    std::uint32_t d = 0;
    // A dword needs four bytes but only one remains, so the read fails as a broken file. ReadRest
    // still returns the 0x09 afterwards, which shows the failed read consumed nothing.
    EXPECT_EQ(StatusOf([&] { reader.ReadDword(d); }).status, VRAXV3_E_BROKEN_FILE);
    Bytes rest;
    reader.ReadRest(rest);
    EXPECT_EQ(rest, Bytes{0x09});
    // ReadRest took every remaining byte, so the reader is at its end.
    EXPECT_TRUE(reader.IsEnd());
}

TEST(Reader, OffsetReaderKeepsToItsWindow) {
    EnsureLibrary();
    CTempDir dir;
    // Each byte holds its own offset modulo 256, so the first byte read at window position p is
    // (300 + p) & 0xFF.
    Bytes file(1000);
    for (std::size_t i = 0; i < file.size(); ++i) {
        file[i] = static_cast<std::uint8_t>(i);
    }
    const std::wstring path = utility::FromUtf8(dir.Write("big.bin", file));

    utility::CObjectRelease<OVFile::IFileReader*> inner(OVFile::CFactory::NewFileReader());
    utility::CObjectRelease<OVFile::COffsetFileReader*> window(
        new OVFile::COffsetFileReader(inner.Get(), 300, 100));
    window->AddRef();
    window->Open(path);
    // Size and position are reported relative to the window, not to the 1000-byte file.
    EXPECT_EQ(window->GetSize(), 100u);
    EXPECT_EQ(window->Tell(), 0u);

    std::uint8_t buffer[16] = {};
    struct Case {
        std::int64_t seek;
        std::uint32_t read;
        std::uint32_t status;
    };
    // A read must end inside the window. For example, 95 + 5 ends exactly at 100 and passes, while
    // 95 + 10 would end at 105 and fails. A seek to 100 or to -1 fails even when nothing is read
    // afterwards.
    const Case cases[] = {
        {0, 4, VRAXV3_OK},
        {95, 5, VRAXV3_OK},
        {95, 10, VRAXV3_E_BROKEN_FILE},
        {99, 1, VRAXV3_OK},
        {100, 0, VRAXV3_E_BROKEN_FILE},
        {-1, 0, VRAXV3_E_BROKEN_FILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seek);
        const auto status = StatusOf([&] {
            window->Seek(c.seek, FILE_SEEK_BEGIN);
            // This check sits inside the lambda, so it runs only when Seek did not throw.
            EXPECT_EQ(window->Tell(), static_cast<std::uint64_t>(c.seek));
            window->Read(buffer, c.read);
        });
        EXPECT_EQ(status.status, c.status);
        // Only the first byte is checked, and only on successful non-empty reads. For example,
        // seek 95 expects (300 + 95) & 0xFF = 139.
        if (c.status == VRAXV3_OK && c.read > 0) {
            EXPECT_EQ(buffer[0], static_cast<std::uint8_t>(300 + c.seek));
        }
    }

    // A window reaching past the end of the file is refused when opened.
    utility::CObjectRelease<OVFile::IFileReader*> inner2(OVFile::CFactory::NewFileReader());
    utility::CObjectRelease<OVFile::COffsetFileReader*> beyond(
        new OVFile::COffsetFileReader(inner2.Get(), 950, 100));
    beyond->AddRef();
    // The window would run from 950 to 1050, past the 1000-byte file, so Open refuses it.
    EXPECT_EQ(StatusOf([&] { beyond->Open(path); }).status, VRAXV3_E_BROKEN_FILE);
}

TEST(Reader, FileReaderReportsMissingFilesWithThePath) {
    EnsureLibrary();
    CTempDir dir;
    // Nothing is written at this path, so Open fails with ENOENT, reported as VRAXV3_E_WIN32 with
    // the path as the message.
    const std::wstring path = utility::FromUtf8(dir.Path() + "/missing.qbox");
    utility::CObjectRelease<OVFile::IFileReader*> reader(OVFile::CFactory::NewFileReader());
    const auto status = StatusOf([&] { reader->Open(path); });
    EXPECT_EQ(status.status, VRAXV3_E_WIN32);
    EXPECT_EQ(status.systemCode, static_cast<std::uint32_t>(ENOENT));
    EXPECT_EQ(status.message, path);

    // A short read of an existing file is a format error.
    const std::wstring small = utility::FromUtf8(dir.Write("small.bin", Bytes(3, 1)));
    // A 3-byte file opens without error; only the four-byte read then fails, and it fails as a
    // broken file rather than a system error.
    reader->Open(small);
    std::uint32_t value = 0;
    EXPECT_EQ(StatusOf([&] { reader->ReadDword(value); }).status, VRAXV3_E_BROKEN_FILE);
}
