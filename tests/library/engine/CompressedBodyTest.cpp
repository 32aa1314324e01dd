/*
 * Checks that a single deflated file is extracted correctly. CompressedBodyTest::ExtractOne builds
 * a one-item compressed container whose body is the given zlib stream and extracts it. Sizes are
 * chosen around CHUNK so the stream crosses read-ahead boundaries. A good body must be restored
 * exactly, with written events that add up to the size and never exceed BUFFER. A stream that
 * decodes to anything but the file must end in VRAXV3_E_BROKEN_FILE and the error state, and leave
 * no output file.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "library/engine/ExtractorProtocol.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/library/engine/ExtractorTestSupport.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/TestStreams.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

// AES: the working buffer is 16 KiB, a read-ahead chunk 64 of them.
constexpr std::size_t BUFFER = 16 * 1024;
// 64 × 16384 = 1,048,576 bytes.
constexpr std::size_t CHUNK = 64 * BUFFER;

class CompressedBodyTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureLibrary(); }

    // One file f.bin of content, stored as given (or deflated when stored is empty).
    std::uint32_t ExtractOne(const Bytes& content, const Bytes& stored = {}) {
        CContainerWriter writer;
        writer.compress = true;
        CWriterItem item;
        item.name = L"f.bin";
        item.content = content;
        item.stored = stored;
        writer.items.push_back(item);
        // m_state receives the extractor's final state, which the damage tests check.
        return ExtractContainer(writer, m_dir, "c.qbox", Out(), {}, m_record, &m_state);
    }
    std::string Out() const { return m_dir.Path() + "/out"; }

    CTempDir m_dir;
    CExtractionRecord m_record;
    std::uint32_t m_state = 0;
};

struct CBodyCase {
    const char* name;
    std::size_t size;
    bool noise;
    int level;
    int windowBits;
};

class CompressedBodySizeTest : public CompressedBodyTest,
                               public ::testing::WithParamInterface<CBodyCase> {};

// Bodies around the chunk size, over several chunks and over several input pieces.
TEST_P(CompressedBodySizeTest, IsRestoredWithWrittenEventsOfAtMostOneBuffer) {
    const CBodyCase& c = GetParam();
    const Bytes content = c.noise ? NoiseBytes(c.size, 11) : TextBytes(c.size, 11);
    std::vector<std::uint64_t> seen; // written events, cleared by the record when the file closes
    // The copy is taken at every event, so the last copy still holds the full list after the
    // record clears it.
    m_record.onWritten = [&](auto&, std::size_t) { seen = m_record.written; };
    // Level 0 writes stored blocks, and windowBits 9 uses zlib's smallest window.
    ASSERT_EQ(ExtractOne(content, ZlibStream(content, c.level, c.windowBits)), VRAXV3_OK);
    EXPECT_EQ(ReadFile(Out() + "/f.bin"), content);
    EXPECT_EQ(std::accumulate(seen.begin(), seen.end(), std::uint64_t{0}), c.size);
    for (const std::uint64_t n : seen) {
        // No single written event may exceed one 16 KiB buffer.
        EXPECT_LE(n, BUFFER);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CompressedBodySizeTest,
                         ::testing::Values(CBodyCase{"one_byte", 1, false, 6, 15},
                                           CBodyCase{"small_window", 50000, false, 6, 9},
                                           CBodyCase{"chunk_less_one", CHUNK - 1, false, 1, 15},
                                           CBodyCase{"chunk", CHUNK, false, 1, 15},
                                           CBodyCase{"chunk_plus_one", CHUNK + 1, false, 1, 15},
                                           CBodyCase{"stored_blocks", CHUNK + 1, true, 0, 15},
                                           CBodyCase{"noise_chunks", 3 * CHUNK + 7, true, 6, 15},
                                           CBodyCase{"text_chunks", 5 * CHUNK + 3, false, 9, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// Streams that do not give exactly the file: nothing may be left of it.
struct CBadBodyCase {
    const char* name;
    std::size_t size;
    // Builds the damaged stream from the content it should have held.
    Bytes (*stored)(const Bytes& content);
};

class CompressedBodyDamageTest : public CompressedBodyTest,
                                 public ::testing::WithParamInterface<CBadBodyCase> {};

TEST_P(CompressedBodyDamageTest, IsABrokenContainerAndLeavesNoFile) {
    const Bytes content = TextBytes(GetParam().size, 5);
    EXPECT_EQ(ExtractOne(content, GetParam().stored(content)), VRAXV3_E_BROKEN_FILE);
    EXPECT_EQ(m_state, VRAXV3_EXTRACTOR_STATE_ERROR_ENDED);
    EXPECT_FALSE(Exists(Out() + "/f.bin"));
}

Bytes WithBadChecksum(const Bytes& content) {
    Bytes s = ZlibStream(content);
    // The last byte belongs to zlib's 4-byte Adler-32 trailer, so the data decodes fully but the
    // check fails.
    s.back() ^= 0x80;
    return s;
}

// This is a valid stream of one byte more than the file size.
Bytes OneByteLonger(const Bytes& content) {
    Bytes more = content;
    more.push_back('x');
    return ZlibStream(more);
}

Bytes OneByteShorter(const Bytes& content) {
    return ZlibStream(Bytes(content.begin(), content.end() - 1));
}

// The excess is 3 × CHUNK, so it spans several read-ahead chunks.
Bytes ManyChunksLonger(const Bytes& content) {
    Bytes more = content;
    const Bytes tail = TextBytes(3 * CHUNK, 6);
    more.insert(more.end(), tail.begin(), tail.end());
    return ZlibStream(more);
}

Bytes WithoutTrailer(const Bytes& content) {
    Bytes s = ZlibStream(content);
    // This removes the whole 4-byte Adler-32 trailer.
    s.resize(s.size() - 4);
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompressedBodyDamageTest,
    ::testing::Values(CBadBodyCase{"checksum_small", 1000, WithBadChecksum},
                      CBadBodyCase{"checksum_over_chunks", 2 * CHUNK + 5, WithBadChecksum},
                      CBadBodyCase{"longer_small", 1000, OneByteLonger},
                      CBadBodyCase{"longer_at_chunk", CHUNK, OneByteLonger},
                      CBadBodyCase{"longer_by_chunks", 10, ManyChunksLonger},
                      CBadBodyCase{"shorter_small", 1000, OneByteShorter},
                      CBadBodyCase{"shorter_over_chunks", CHUNK + 1, OneByteShorter},
                      CBadBodyCase{"no_trailer_over_chunks", 2 * CHUNK, WithoutTrailer}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
