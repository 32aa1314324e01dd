/*
 * Checks a compression block and records its one 64-bit stored size under the record's fileId, in
 * the same map that the compression extract operator later reads.
 */
#include "library/container/attributes/CCompreFileAttributeBlockParser.h"

#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/container/read/CBufferReaderImpl.h"

namespace VRAXLibV3::OVFile {

bool CCompreFileAttributeBlockParser::IsMine(const CFileAttributeBlock& block) const {
    return block.type == OVFILE_ATTR_COMPRESS;
}

void CCompreFileAttributeBlockParser::Parse(const CFileAttributeBlock& block,
                                            std::uint64_t fileId) {
    // A second compression block for the same fileId is refused instead of overwriting the first,
    // so each item keeps one value.
    if (!IsMine(block) || block.size != OVFILE_COMPRESS_ATTRIBUTE_SIZE || m_map.contains(fileId)) {
        ThrowException(OVFILE_E_FORMAT);
    }
    CBufferReaderImpl reader(block.payload, block.size);
    std::uint64_t storedSize = 0;
    reader.ReadQword(storedSize);
    m_map.emplace(fileId, storedSize);
}

} // namespace VRAXLibV3::OVFile
