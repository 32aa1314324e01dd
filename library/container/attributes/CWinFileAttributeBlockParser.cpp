/*
 * Checks a Windows attribute block and stores its decoded fields in the Windows map under the
 * record's fileId.
 */
#include "library/container/attributes/CWinFileAttributeBlockParser.h"

#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/container/read/CBufferReaderImpl.h"

namespace VRAXLibV3::OVFile {

bool CWinFileAttributeBlockParser::IsMine(const CFileAttributeBlock& block) const {
    return block.type == OVFILE_ATTR_WIN;
}

void CWinFileAttributeBlockParser::Parse(const CFileAttributeBlock& block, std::uint64_t fileId) {
    // A second block for the same fileId is refused instead of replacing the first.
    if (!IsMine(block) || block.size != CWinFileAttributeData::SIZE || m_map.contains(fileId)) {
        ThrowException(OVFILE_E_FORMAT);
    }
    CBufferReaderImpl reader(block.payload, block.size);
    CWinFileAttributeData data;
    // The fields are read in the block's fixed order: attributes, then three 64-bit times, then
    // the size as high and low halves.
    reader.ReadDword(data.attributes);
    reader.ReadQword(data.creationTime);
    reader.ReadQword(data.accessTime);
    reader.ReadQword(data.writeTime);
    reader.ReadDword(data.sizeHigh);
    reader.ReadDword(data.sizeLow);
    m_map.emplace(fileId, data);
}

} // namespace VRAXLibV3::OVFile
