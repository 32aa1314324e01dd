/*
 * Splits decrypted bytes into length-prefixed records and each record into typed blocks. The
 * general block yields the record's fileId, and the custom parsers then receive every block
 * together with that fileId.
 */
#include "library/container/attributes/CFileArchiveBlockIndexParser.h"

#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/container/read/CBufferReaderImpl.h"

namespace VRAXLibV3::OVFile {

namespace {
constexpr std::uint32_t RECORD_LENGTH_SIZE = 4;
} // namespace

std::size_t CFileArchiveBlockIndexParser::ParseRecords(const std::uint8_t* data, std::size_t size) {
    CBufferReaderImpl reader(data, size);
    while (reader.GetRemaining() >= RECORD_LENGTH_SIZE) {
        const std::size_t start = reader.Tell();
        std::uint32_t length = 0;
        reader.ReadDword(length);
        // The length includes its own four bytes. For example, a length of 40 leaves a 36-byte
        // body.
        if (length < RECORD_LENGTH_SIZE) {
            ThrowException(OVFILE_E_FORMAT);
        }
        const std::size_t body = length - RECORD_LENGTH_SIZE;
        if (reader.GetRemaining() < body) {
            // Returning the record's start, not the current position, makes the caller keep the
            // length field as well, so it is read again once more data arrives.
            return start;
        }
        ParseRecord(reader.Consume(body), body);
    }
    return reader.Tell();
}

std::uint64_t CFileArchiveBlockIndexParser::ParseRecord(const std::uint8_t* data,
                                                        std::size_t size) {
    CBufferReaderImpl reader(data, size);
    // The block list is reused for each record, so it must be cleared first; its payload pointers
    // point only into the current record's data.
    m_blocks.clear();
    for (;;) {
        std::uint32_t length = 0;
        CFileAttributeBlock block;
        reader.ReadDword(length);
        reader.ReadWord(block.type);
        if (length < OVFILE_BLOCK_HEADER_SIZE) {
            ThrowException(OVFILE_E_FORMAT);
        }
        block.size = length - OVFILE_BLOCK_HEADER_SIZE;
        block.payload = reader.Consume(block.size);
        m_blocks.push_back(block);
        // The end block stops the loop, and any bytes after it are refused below.
        if (block.type == OVFILE_BLOCK_END) {
            break;
        }
    }
    if (!reader.IsEnd()) {
        ThrowException(OVFILE_E_FORMAT);
    }

    std::uint64_t fileId = 0;
    for (const auto& block : m_blocks) {
        if (CFileAttributeBlockParser::IsMine(block)) {
            if (fileId != 0) {
                ThrowException(OVFILE_E_FORMAT); // one general block per record
            }
            fileId = m_general.Parse(block);
        }
    }
    if (fileId == 0) {
        ThrowException(OVFILE_E_FORMAT);
    }
    // Custom blocks are parsed only after the general pass because they need the fileId, which may
    // come from a block that follows them.
    for (const auto& block : m_blocks) {
        for (ICustomFileAttributeBlockParser* parser : m_custom) {
            if (parser->IsMine(block)) {
                parser->Parse(block, fileId);
                break;
            }
        }
    }
    return fileId;
}

} // namespace VRAXLibV3::OVFile
