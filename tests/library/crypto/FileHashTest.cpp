/*
 * Tests a file hash generator that reads a file in chunks of at most 64 KiB and reports its
 * progress through overridable hooks. A recording subclass counts the start, open, read and end
 * hooks, and can throw a cancel exception from a chosen read. The fixture writes deterministic
 * pseudo-random files into a per-process temporary directory and removes it afterwards. The tests
 * compare the digest with OpenSSL MD5 of only the bytes after the last full chunk, check the hook
 * sequence and that a second run starts afresh, and show that a missing file or a throwing hook
 * leaves no hash.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "library/container/format/CException.h"
#include "library/crypto/filehash/CGenerator.h"
#include "library/interface/ExceptionStatus.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

namespace {

// Records every hook call; optionally throws from the nth read to abandon the run.
class CRecordingGenerator : public FileHash::CGenerator {
public:
    using CGenerator::CGenerator;

    // These counters are public so tests can inspect them after Generate. Nothing in the class
    // resets them, so they accumulate across runs.
    int starts = 0;
    int ends = 0;
    std::vector<std::pair<std::wstring, std::uint64_t>> opens;
    std::vector<std::uint32_t> reads;
    // -1 never equals a read count, so no read cancels until a test sets a 1-based read number.
    int cancelAtRead = -1;

protected:
    void OnStart() override { ++starts; }
    void OnOpen(const std::wstring& path, std::uint64_t size) override {
        opens.emplace_back(path, size);
    }
    void OnRead(std::uint32_t bytesRead) override {
        reads.push_back(bytesRead);
        // The check runs after the push, so cancelAtRead 2 throws during the second read, after
        // that read was recorded.
        if (static_cast<int>(reads.size()) == cancelAtRead) {
            OVFile::ThrowException(OVFile::OVFILE_E_CANCEL);
        }
    }
    void OnEnd() override { ++ends; }
};

Bytes Md5(const std::uint8_t* data, std::size_t size) {
    Bytes out(16);
    unsigned int length = 0;
    EVP_Digest(data, size, out.data(), &length, EVP_md5(), nullptr);
    return out;
}

std::wstring HexUpper(const Bytes& v) {
    static const wchar_t* digits = L"0123456789ABCDEF";
    std::wstring s;
    for (auto b : v) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

class FileHashTest : public ::testing::Test {
protected:
    void SetUp() override {
        tivorn::test::EnsureLibrary();
        // The process id in the name keeps concurrent test processes from sharing or deleting each
        // other's files.
        dir = fs::temp_directory_path() / ("tivorn-filehash-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Bytes WriteFile(const fs::path& path, std::size_t size) {
        Bytes content(size);
        // Xorshift steps from a fixed seed give the same varied content on every run.
        std::uint32_t x = 2463534242u;
        for (auto& b : content) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            b = static_cast<std::uint8_t>(x);
        }
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        return content;
    }

    fs::path dir;
};

} // namespace

TEST_F(FileHashTest, HashIsMd5OfTheBytesAfterTheLastFullChunk) {
    // Every full 64 KiB chunk adds nothing to the digest (the 16-bit length rule).
    const struct {
        std::size_t size;
        // hashedTail is size mod 65536. Since 200000 = 3 × 65536 + 3392, only the last 3392 bytes
        // reach the digest. Sizes 65536 and 131072 hash nothing and give the MD5 of empty input.
        std::size_t hashedTail;
    } cases[] = {
        {0, 0}, {10, 10}, {65535, 65535}, {65536, 0}, {65537, 1}, {131072, 0}, {200000, 3392},
    };
    for (const auto& c : cases) {
        const fs::path path = dir / ("key" + std::to_string(c.size));
        const Bytes content = WriteFile(path, c.size);
        CRecordingGenerator generator(path.wstring());
        generator.Generate();

        Bytes hash;
        ASSERT_TRUE(generator.GetHash(hash)) << c.size;
        // The tail starts at size minus hashedTail. When hashedTail is 0 this is the MD5 of zero
        // bytes.
        const Bytes expected = Md5(content.data() + (c.size - c.hashedTail), c.hashedTail);
        EXPECT_EQ(hash, expected) << c.size;
        std::wstring text;
        ASSERT_TRUE(generator.GetHashText(text));
        EXPECT_EQ(text, HexUpper(expected));

        // Hooks: one start, one open with the size, one read per chunk of at most 64 KiB.
        EXPECT_EQ(generator.starts, 1);
        EXPECT_EQ(generator.ends, 1);
        ASSERT_EQ(generator.opens.size(), 1u);
        EXPECT_EQ(generator.opens[0].first, path.wstring());
        EXPECT_EQ(generator.opens[0].second, c.size);
        std::vector<std::uint32_t> chunks;
        // Builds the expected read sizes: full 65536-byte chunks, then the remainder, and nothing
        // for an empty file. For example, 65537 gives {65536, 1}.
        for (std::size_t left = c.size; left != 0; left -= chunks.back()) {
            chunks.push_back(static_cast<std::uint32_t>(std::min<std::size_t>(left, 65536)));
        }
        EXPECT_EQ(generator.reads, chunks) << c.size;

        // A second run starts from a fresh digest.
        generator.Generate();
        // Only the hash is checked after the second run, and it must match the first run's result.
        ASSERT_TRUE(generator.GetHash(hash));
        EXPECT_EQ(hash, expected) << c.size;
    }
}

TEST_F(FileHashTest, MissingFileThrowsTheSystemErrorWithThePath) {
    const std::wstring path = (dir / "missing.key").wstring();
    CRecordingGenerator generator(path);
    Exception::CExceptionStatus status;
    try {
        generator.Generate();
        FAIL() << "no exception";
    } catch (...) {
        status = Exception::ConvertCurrentException();
    }
    // A failed open reports VRAXV3_E_WIN32, with the errno value as systemCode and the path as the
    // message. OnStart ran, but OnOpen and OnEnd did not.
    EXPECT_EQ(status.status, VRAXV3_E_WIN32);
    EXPECT_EQ(status.systemCode, static_cast<std::uint32_t>(ENOENT));
    EXPECT_EQ(status.message, path);
    EXPECT_EQ(generator.starts, 1);
    EXPECT_TRUE(generator.opens.empty());
    EXPECT_EQ(generator.ends, 0);
    Bytes hash;
    EXPECT_FALSE(generator.GetHash(hash));
}

TEST_F(FileHashTest, HookThrowingAbandonsTheRun) {
    const fs::path path = dir / "big.key";
    WriteFile(path, 200000);
    CRecordingGenerator generator(path.wstring());
    // A first full run stores a hash, so the later GetHash failure shows that an abandoned run
    // discards the earlier result.
    generator.Generate();
    // Cancels on the second read. Clearing reads makes the later count reflect only the cancelled
    // run.
    generator.cancelAtRead = 2;
    generator.reads.clear();
    Exception::CExceptionStatus status;
    try {
        generator.Generate();
        FAIL() << "no exception";
    } catch (...) {
        status = Exception::ConvertCurrentException();
    }
    EXPECT_EQ(status.status, VRAXV3_E_CANCEL);
    EXPECT_EQ(generator.reads.size(), 2u);
    EXPECT_EQ(generator.ends, 1); // only the first run ended
    Bytes hash;
    EXPECT_FALSE(generator.GetHash(hash)); // the earlier result does not survive
}
