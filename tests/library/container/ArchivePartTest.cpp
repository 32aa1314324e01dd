/*
 * Builds containers with the test writer, writes each to a temporary file and reads it back
 * through the reader, the index parser, an archive-entry parser and the attribute-part parser,
 * then compares the result or the returned status. Parse is the shared path: it takes the last
 * archive block in the index and decrypts it with the content key into CParsed::archive. It then
 * walks the attribute part with a general parser plus the Windows and compressed custom parsers,
 * filling three maps. Each test edits the writer through its hooks (items, editIndex, editBytes,
 * editArchiveEntry, editRecords) before Parse builds it, and each case starts from a fresh
 * PasswordContainer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <zlib.h>

#include "library/container/attributes/CCompreFileAttributeBlockParser.h"
#include "library/container/attributes/CFileArchiveEncBlockIndexParser.h"
#include "library/container/attributes/CWinFileAttributeBlockParser.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/container/read/CContentCipher.h"
#include "library/container/read/CFactory.h"
#include "library/container/read/CFileArchiveEncBlockParser.h"
#include "library/container/read/CFileArchiveEncCompreBlockParser.h"
#include "library/container/read/CFileIndexParser.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/StringConvert.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/StatusOf.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

// Everything read back from one written container with the writer's content key.
struct CParsed {
    // Block type of the archive entry that was used, either the plain or the compressed archive
    // type.
    std::uint16_t type = 0;
    // Payload size of that index block, checked against 40 or 48 per cipher.
    std::size_t entrySize = 0;
    OVFile::CFileArchiveBlockData archive;
    // Attribute maps filled by the general, Windows and compressed parsers; the tests look them up
    // by fileId.
    OVFile::CFileAttributeBlockDataMap general;
    OVFile::CWinFileAttributeMap windows;
    OVFile::CCompreFileAttributeDataMap compressed;
};

class ArchivePartTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureLibrary(); }

    // Reads the index, the last archive entry and the attribute part; returns the status.
    std::uint32_t Parse(CContainerWriter& writer, CParsed& out, std::size_t bufferBytes = 16384,
                        const Bytes* key = nullptr) {
        // The container is built afresh on each call, so hooks set on the writer take effect here,
        // and an exception thrown while building escapes Parse instead of becoming a status.
        const std::wstring path = utility::FromUtf8(m_dir.Write("p.qbox", writer.Build()));
        // A caller-given key replaces the writer's, which lets a test decrypt with a wrong key.
        const Bytes& contentKey = key != nullptr ? *key : writer.UsedContentKey();
        const OVFile::CEncodeInfoData head = writer.Head();
        // An ASSERT failure inside this lambda only returns from the lambda, not from Parse.
        return StatusOf([&] {
                   utility::CObjectRelease<OVFile::IFileReader*> reader(
                       OVFile::CFactory::NewFileReader());
                   reader->Open(path);
                   OVFile::CFileIndexDataList index;
                   OVFile::CFileIndexParser(*reader.Get(), index).Parse();
                   const OVFile::CFileIndexData* entry = nullptr;
                   // Keeps the last matching block rather than the first: with a 48-byte dummy
                   // archive block inserted at the front, the writer's real entry later in the
                   // index still wins.
                   for (const auto& block : index) {
                       if (block.type == OVFile::OVFILE_BLOCK_ARCHIVE_ENC ||
                           block.type == OVFile::OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS) {
                           entry = &block;
                       }
                   }
                   ASSERT_NE(entry, nullptr);
                   out.type = entry->type;
                   out.entrySize = entry->payload.size();
                   // The block type picks the entry parser; both fill out.archive from the same
                   // header and key.
                   if (entry->type == OVFile::OVFILE_BLOCK_ARCHIVE_ENC) {
                       OVFile::CFileArchiveEncBlockParser(*entry, head, contentKey, out.archive)
                           .Parse();
                   } else {
                       OVFile::CFileArchiveEncCompreBlockParser(*entry, head, contentKey,
                                                                out.archive)
                           .Parse();
                   }
                   OVFile::CWinFileAttributeBlockParser win(out.windows);
                   OVFile::CCompreFileAttributeBlockParser compre(out.compressed);
                   OVFile::CFileAttributeBlockParser general(out.general);
                   // Windows and compressed records go to these custom parsers, and the general
                   // parser takes the general attribute blocks.
                   const OVFile::CFileArchiveBlockIndexParser::CustomParserList custom{&win,
                                                                                       &compre};
                   // The attribute part is read through this buffer bufferBytes at a time, so any
                   // single record has to fit within it, as SmallBufferCarriesRecordsAcrossReads
                   // checks.
                   Bytes buffer(bufferBytes);
                   OVFile::CFileArchiveEncBlockIndexParser(*reader.Get(), out.archive, head,
                                                           contentKey, buffer, general, custom)
                       .Parse();
               })
            .status;
    }

    CTempDir m_dir;
};

// Sets the plain archive entry's attributeSize and renews its digest.
void SetAttributeSize(Bytes& entry, std::uint64_t size) {
    // attributeSize sits at bytes 16 to 23 of the plain entry.
    SetU64(entry, 16, size);
    // The digest covers bytes 0 to 23 and is stored at 24; without renewing it every size edit
    // would fail as a tampered digest instead of reaching the size checks.
    const Bytes digest = Md5(Bytes(entry.begin(), entry.begin() + 24));
    std::copy(digest.begin(), digest.end(), entry.begin() + 24);
}

} // namespace

TEST_F(ArchivePartTest, EveryCipherRoundTripsEntryAttributesAndBodies) {
    struct Case {
        std::uint32_t algorithm, keyLength;
        bool compress;
        std::size_t entrySize;
    };
    // In these cases the entry size follows the algorithm alone: 48 bytes for algorithms 2 and 6,
    // and 40 for 4, whatever the key length or compression.
    const Case cases[] = {{2, 16, false, 48}, {2, 32, true, 48},  {4, 16, false, 40},
                          {4, 32, true, 40},  {4, 56, false, 40}, {6, 16, true, 48},
                          {6, 32, false, 48}};
    for (const auto& c : cases) {
        // Labels the case as algorithm times 100 plus key length, e.g. algorithm 4 with key length
        // 56 gives 456.
        SCOPED_TRACE(c.algorithm * 100 + c.keyLength);
        CContainerWriter writer = PasswordContainer();
        writer.algorithm = c.algorithm;
        writer.keyLength = c.keyLength;
        writer.compress = c.compress;
        // items[1] is read back as fileId 2, with item 0 (fileId 1) as its parent.
        writer.items[1].name = L"日本語のファイル.txt";
        writer.items[2].content = Bytes(16, 0x42); // a whole number of blocks: no padding block
        CParsed parsed;
        ASSERT_EQ(Parse(writer, parsed), VRAXV3_OK);
        EXPECT_EQ(parsed.entrySize, c.entrySize);
        // The attribute size recorded in the decrypted entry must match the part the writer
        // produced.
        EXPECT_EQ(parsed.archive.attributeSize, writer.AttributePart().size());
        ASSERT_EQ(parsed.general.size(), 3u);
        const auto& file = parsed.general.at(2);
        EXPECT_EQ(file.general.name, L"日本語のファイル.txt");
        EXPECT_EQ(file.parentId, 1u);
        EXPECT_EQ(file.general.fileSize, 5u);
        EXPECT_EQ(parsed.general.at(1).general.attributes, 0x10u);
        EXPECT_EQ(parsed.windows.size(), 3u);
        EXPECT_EQ(parsed.windows.at(2).sizeLow, 5u);
        // Compressed attribute records appear only in compressed containers, one per item.
        EXPECT_EQ(parsed.compressed.size(), c.compress ? 3u : 0u);

        // The body of item 2 decrypts (and inflates) back to its content at its offset.
        const Bytes bytes = writer.Build();
        // Bytes stored for fileId 2: its compressed length, or its 5-byte content when
        // uncompressed.
        const std::uint64_t stored = c.compress ? parsed.compressed.at(2) : 5;
        const std::uint32_t bs = writer.Head().blockSize;
        // The stored length is rounded up to whole cipher blocks, e.g. 5 bytes with a 16-byte
        // block reads 16 bytes from bodyOffset.
        Bytes body(bytes.begin() + file.bodyOffset,
                   bytes.begin() + file.bodyOffset + RoundUp(stored, bs));
        Bytes iv;
        // The body's IV is its fileId, 2, written as 8 bytes.
        PutU64(iv, 2);
        OVFile::CContentCipher(writer.Head(), writer.UsedContentKey(), iv.data(), 8)
            .Decrypt(body.data(), body.size());
        // Drops the bytes past the stored length, which come only from block rounding.
        body.resize(stored);
        if (c.compress) {
            // 64 bytes is ample room for the 5-byte content; uncompress sets size to what it
            // produced.
            Bytes plain(64);
            uLongf size = plain.size();
            ASSERT_EQ(uncompress(plain.data(), &size, body.data(), body.size()), Z_OK);
            plain.resize(size);
            body = plain;
        }
        EXPECT_EQ(body, writer.items[1].content);
    }
}

TEST_F(ArchivePartTest, ArchiveEntryFaultsAreFormatErrors) {
    struct Case {
        const char* what;
        std::function<void(CContainerWriter&)> edit;
        std::uint32_t status;
    };
    // Wraps a block edit so that it runs on each index block flagged archiveEntry when the writer
    // assembles its index.
    auto onIndex = [](std::function<void(CWriterBlock&)> edit) {
        return [edit](CContainerWriter& w) {
            w.editIndex = [edit](std::vector<CWriterBlock>& index) {
                for (auto& block : index) {
                    if (block.archiveEntry) {
                        edit(block);
                    }
                }
            };
        };
    };
    // Wraps an edit of the finished container bytes.
    auto onBytes = [](std::function<void(Bytes&)> edit) {
        return [edit](CContainerWriter& w) { w.editBytes = edit; };
    };
    const Case cases[] = {
        {"digest tampered",
         [](CContainerWriter& w) { w.editArchiveEntry = [](Bytes& e) { e[3] ^= 1; }; },
         VRAXV3_E_BROKEN_FILE},
        {"entry of 32 bytes",
         onIndex([](CWriterBlock& b) { b.archiveEntry = false, b.payload.resize(32); }),
         VRAXV3_E_BROKEN_FILE},
        {"entry not a multiple of the block",
         onIndex([](CWriterBlock& b) { b.archiveEntry = false, b.payload.resize(50); }),
         VRAXV3_E_BROKEN_FILE},
        {"two entries: the last counts",
         [](CContainerWriter& w) {
             w.editIndex = [](std::vector<CWriterBlock>& index) {
                 // A zero-filled 48-byte archive block ahead of the real entry is passed over,
                 // because Parse keeps the last one.
                 index.insert(index.begin(), Block(OVFile::OVFILE_BLOCK_ARCHIVE_ENC, Bytes(48)));
             };
         },
         VRAXV3_OK},
        {"attribute part past the end", onBytes([](Bytes& b) { b.erase(b.end() - 200, b.end()); }),
         VRAXV3_E_BROKEN_FILE},
        {"part ends inside a record",
         [](CContainerWriter& w) {
             // Declares a size of byte 16's value minus 3 with a valid digest, so only the size
             // check can reject it.
             w.editArchiveEntry = [](Bytes& e) { SetAttributeSize(e, e[16] - 3u); };
         },
         VRAXV3_E_BROKEN_FILE},
        {"huge attribute size",
         [](CContainerWriter& w) {
             // A size of 2^64 minus 4 leaves no room to add any offset without wrapping, and it
             // must still be a format error.
             w.editArchiveEntry = [](Bytes& e) { SetAttributeSize(e, ~0ull - 3); };
         },
         VRAXV3_E_BROKEN_FILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CContainerWriter writer = PasswordContainer();
        c.edit(writer);
        CParsed parsed;
        // A fresh container per case keeps the edits from piling up.
        EXPECT_EQ(Parse(writer, parsed), c.status);
    }

    // A wrong content key fails the digest.
    CContainerWriter writer = PasswordContainer();
    const Bytes wrong(16, 0x11);
    CParsed parsed;
    // 16384 repeats the default buffer size only so that the key argument can be passed.
    EXPECT_EQ(Parse(writer, parsed, 16384, &wrong), VRAXV3_E_BROKEN_FILE);
}

TEST_F(ArchivePartTest, FileRecordCases) {
    using Records = std::vector<CWriterRecord>;
    struct Case {
        const char* what;
        std::function<void(Records&)> edit;
        std::uint32_t status;
    };
    // Returns the first block of the given type in a record; a missing type throws from inside the
    // edit while the container is built.
    auto blockOf = [](CWriterRecord& r, std::uint16_t type) -> CWriterBlock& {
        for (auto& b : r.blocks) {
            if (b.type == type) {
                return b;
            }
        }
        throw std::runtime_error("no such block");
    };
    // Records 0 to 2 are the three PasswordContainer items with fileIds 1 to 3, so setting record
    // 2's fileId to 1 collides with record 0.
    const Case cases[] = {
        {"record 2 bytes longer than its blocks",
         [](Records& r) { r[1].length = static_cast<std::uint32_t>(FrameRecord(r[1]).size() + 2); },
         VRAXV3_E_BROKEN_FILE},
        {"record 2 bytes shorter than its blocks",
         [](Records& r) { r[1].length = static_cast<std::uint32_t>(FrameRecord(r[1]).size() - 2); },
         VRAXV3_E_BROKEN_FILE},
        {"no end block", [](Records& r) { r[0].blocks.pop_back(); }, VRAXV3_E_BROKEN_FILE},
        {"unknown block type is ignored",
         [](Records& r) { r[1].blocks.insert(r[1].blocks.begin() + 1, Block(0x1104, Bytes(7))); },
         VRAXV3_OK},
        {"general block only", [](Records& r) { r[2].blocks.erase(r[2].blocks.begin() + 1); },
         VRAXV3_OK},
        {"no general block", [](Records& r) { r[2].blocks.erase(r[2].blocks.begin()); },
         VRAXV3_E_BROKEN_FILE},
        {"fileId 0",
         [&](Records& r) { SetU64(blockOf(r[2], OVFile::OVFILE_ATTR_GENERAL).payload, 0, 0); },
         VRAXV3_E_BROKEN_FILE},
        {"duplicate fileId",
         [&](Records& r) { SetU64(blockOf(r[2], OVFile::OVFILE_ATTR_GENERAL).payload, 0, 1); },
         VRAXV3_E_BROKEN_FILE},
        {"name length 0",
         [&](Records& r) {
             // In the general payload, fileId is at offset 0, the name's byte length at 24 and the
             // name from 28; these edits rely on that layout.
             auto& p = blockOf(r[2], OVFile::OVFILE_ATTR_GENERAL).payload;
             const std::uint32_t n = p[24];
             // Removes the name bytes before zeroing the length, so nothing but the empty name is
             // wrong.
             p.erase(p.begin() + 28, p.begin() + 28 + n);
             SetU32(p, 24, 0);
         },
         VRAXV3_E_BROKEN_FILE},
        {"odd name length",
         [&](Records& r) {
             auto& p = blockOf(r[2], OVFile::OVFILE_ATTR_GENERAL).payload;
             // One extra name byte plus a matching length makes the byte count odd while every
             // length still agrees.
             p.insert(p.begin() + 28, 'x');
             SetU32(p, 24, p[24] + 1);
         },
         VRAXV3_E_BROKEN_FILE},
        {"general block one byte long",
         [&](Records& r) { blockOf(r[2], OVFile::OVFILE_ATTR_GENERAL).payload.push_back(0); },
         VRAXV3_E_BROKEN_FILE},
        {"Windows block of 40 bytes",
         [&](Records& r) { blockOf(r[2], OVFile::OVFILE_ATTR_WIN).payload.resize(40); },
         VRAXV3_E_BROKEN_FILE},
        {"second Windows block",
         [&](Records& r) {
             // Copies the existing Windows block so that the record carries two of them.
             r[2].blocks.insert(r[2].blocks.begin() + 1, blockOf(r[2], OVFile::OVFILE_ATTR_WIN));
         },
         VRAXV3_E_BROKEN_FILE},
        {"block length below 6",
         [&](Records& r) { blockOf(r[2], OVFile::OVFILE_ATTR_WIN).length = 5; },
         VRAXV3_E_BROKEN_FILE},
        {"record length below 4", [](Records& r) { r[0].length = 3; }, VRAXV3_E_BROKEN_FILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CContainerWriter writer = PasswordContainer();
        // The record edit is applied when Parse builds the container.
        writer.editRecords = c.edit;
        CParsed parsed;
        EXPECT_EQ(Parse(writer, parsed), c.status);
    }
}

TEST_F(ArchivePartTest, SmallBufferCarriesRecordsAcrossReads) {
    CContainerWriter writer = PasswordContainer();
    // Adds 40 items after the three of PasswordContainer, item i holding i bytes of value i, which
    // gives fileIds 1 to 43.
    for (int i = 0; i < 40; ++i) {
        CWriterItem item;
        item.name = L"ファイル" + std::to_wstring(i) + L".dat";
        item.content = Bytes(static_cast<std::size_t>(i), static_cast<std::uint8_t>(i));
        writer.items.push_back(item);
    }
    // The same items are parsed under two algorithms; only the algorithm changes between runs.
    for (const std::uint32_t algorithm : {2u, 4u}) {
        writer.algorithm = algorithm;
        CParsed parsed;
        // 208 bytes: records (about 110 bytes) straddle every read and never line up.
        ASSERT_EQ(Parse(writer, parsed, 208), VRAXV3_OK);
        // 3 base items plus 40 added.
        EXPECT_EQ(parsed.general.size(), 43u);
        // fileId 43 is item index 42, the item added with i = 39.
        EXPECT_EQ(parsed.general.at(43).general.name, L"ファイル39.dat");
    }
    // A record larger than the whole buffer cannot be parsed.
    writer.items[0].name = std::wstring(200, L'長');
    CParsed parsed;
    EXPECT_EQ(Parse(writer, parsed, 208), VRAXV3_E_BROKEN_FILE);
}
