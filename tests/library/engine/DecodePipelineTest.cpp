// The decode pipeline across files: bodies decoded ahead of the writer, small ones sharing
// chunks, skipped ones abandoned, a damaged one reported at its own item.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "library/crypto/endecrypt/EnDecryptAlgorithm.h"
#include "library/engine/ExtractorProtocol.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/library/engine/ExtractorTestSupport.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/TestStreams.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

const Bytes OLD{'o', 'l', 'd'};

class DecodePipelineTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureLibrary();
        m_out = m_dir.Path() + "/out";
        std::filesystem::create_directories(m_out);
    }
    std::string Out(std::size_t index) const {
        return m_out + "/f" + std::to_string(index) + ".bin";
    }
    static std::wstring Name(std::size_t index) { return L"f" + std::to_wstring(index) + L".bin"; }
    // Puts "old" at the item's path: asked about it, the answer no skips the item.
    void Existing(std::size_t index) {
        CTempDir scratch;
        std::filesystem::copy_file(scratch.Write("x", OLD), Out(index));
    }
    std::uint32_t Extract(CContainerWriter& writer) {
        m_record.onQuestion = [](auto& manager) {
            manager.SetResponse(VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO);
        };
        CExtractSettings settings;
        settings.overwriteMode = VRAXV3_EXTRACTOR_OVERWRITE_ASK;
        return ExtractContainer(writer, m_dir, "c.qbox", m_out, settings, m_record);
    }

    CTempDir m_dir;
    std::string m_out;
    CExtractionRecord m_record;
};

struct CCipherCase {
    const char* name;
    std::uint32_t algorithm;
    std::uint32_t keyLength;
    bool compress;
};

class DecodePipelineCipherTest : public DecodePipelineTest,
                                 public ::testing::WithParamInterface<CCipherCase> {};

// More tiny files than one chunk keeps track of, bodies larger than a chunk (split across two
// threads for the slow ciphers), and skipped items among them, large and small.
TEST_P(DecodePipelineCipherTest, FilesAcrossChunksWithSkipsKeepTheirContents) {
    const CCipherCase& c = GetParam();
    CContainerWriter writer;
    writer.algorithm = c.algorithm;
    writer.keyLength = c.keyLength;
    writer.compress = c.compress;
    std::vector<Bytes> contents;
    for (std::size_t i = 0; i < 1300; ++i) {
        std::size_t size = 1 + i % 37;
        if (i == 5 || i == 600 || i == 601 || i == 1299) {
            size = (3 << 20) / 2 + i; // over a chunk of any cipher
        } else if (i % 100 == 50) {
            size = 70000 + i;
        }
        contents.push_back(i % 3 == 0 ? TextBytes(size, static_cast<std::uint32_t>(i))
                                      : NoiseBytes(size, static_cast<std::uint32_t>(i)));
        CWriterItem item;
        item.name = Name(i);
        item.content = contents.back();
        writer.items.push_back(item);
    }
    const std::set<std::size_t> skipped{0, 5, 7, 600, 650, 1298};
    for (std::size_t i : skipped) {
        Existing(i);
    }
    ASSERT_EQ(Extract(writer), VRAXV3_OK);
    EXPECT_EQ(m_record.questions.size(), skipped.size());
    for (std::size_t i = 0; i < contents.size(); ++i) {
        ASSERT_EQ(ReadFile(Out(i)), skipped.count(i) ? OLD : contents[i]) << "item " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ciphers, DecodePipelineCipherTest,
    ::testing::Values(CCipherCase{"AES", ENDECRYPT_ALG_AES, 16, false},
                      CCipherCase{"AESCompressed", ENDECRYPT_ALG_AES, 32, true},
                      CCipherCase{"Camellia", ENDECRYPT_ALG_CAMELLIA, 32, false},
                      CCipherCase{"Blowfish", ENDECRYPT_ALG_BLOWFISH, 56, false},
                      CCipherCase{"BlowfishCompressed", ENDECRYPT_ALG_BLOWFISH, 16, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Item 25 of 40 small compressed files has a body that is no zlib stream: decoded ahead in the
// same chunk as its neighbours, it still fails at its own item. Skipped, it harms nothing.
TEST_F(DecodePipelineTest, DamagedBodyFailsAtItsItemUnlessSkipped) {
    CContainerWriter writer;
    writer.compress = true;
    std::vector<Bytes> contents;
    for (std::size_t i = 0; i < 40; ++i) {
        contents.push_back(TextBytes(100 + i, static_cast<std::uint32_t>(i)));
        CWriterItem item;
        item.name = Name(i);
        item.content = contents.back();
        if (i == 25) {
            item.stored = Bytes(64, 0xAB);
        }
        writer.items.push_back(item);
    }
    EXPECT_EQ(Extract(writer), VRAXV3_E_BROKEN_FILE);
    for (std::size_t i = 0; i < 25; ++i) {
        ASSERT_EQ(ReadFile(Out(i)), contents[i]) << "item " << i;
    }
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_out)) {
        ++entries;
    }
    EXPECT_EQ(entries, 25u); // neither the damaged file, nor a temporary, nor a later file

    std::filesystem::remove_all(m_out);
    std::filesystem::create_directories(m_out);
    Existing(25);
    m_record = {};
    ASSERT_EQ(Extract(writer), VRAXV3_OK);
    for (std::size_t i = 0; i < contents.size(); ++i) {
        ASSERT_EQ(ReadFile(Out(i)), i == 25 ? OLD : contents[i]) << "item " << i;
    }
}

} // namespace
