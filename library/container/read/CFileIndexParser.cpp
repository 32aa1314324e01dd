/*
 * Reads blocks from just after the 20-byte header until the end block, which is kept in the list.
 */
#include "library/container/read/CFileIndexParser.h"

#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"

namespace VRAXLibV3::OVFile {

void CFileIndexParser::Parse() {
    m_reader.Seek(OVFILE_HEADER_SIZE, FILE_SEEK_BEGIN);
    CFileIndexDataList index;
    for (;;) {
        std::uint32_t length = 0;
        CFileIndexData block;
        m_reader.ReadDword(length);
        // A length below the 6-byte framing would make the payload size underflow, so it is
        // refused.
        if (length < OVFILE_BLOCK_HEADER_SIZE) {
            ThrowException(OVFILE_E_FORMAT);
        }
        m_reader.ReadWord(block.type);
        ReadExact(block.payload, length - OVFILE_BLOCK_HEADER_SIZE);
        const bool end = block.type == OVFILE_BLOCK_END;
        index.push_back(std::move(block));
        if (end) {
            break;
        }
    }
    m_index = std::move(index);
}

} // namespace VRAXLibV3::OVFile
