/*
 * Decodes a general block's fixed fields and its UTF-16LE name into a local record. The record is
 * copied to the caller's data only after every check has passed.
 */
#include "library/container/attributes/CGeneralFileAttributeParser.h"

#include "library/container/format/CException.h"
#include "library/container/read/CBufferReaderImpl.h"
#include "library/utility/StringConvert.h"

namespace VRAXLibV3::OVFile {

void CGeneralFileAttributeParser::Parse() {
    CBufferReaderImpl reader(m_block.payload, m_block.size);
    CFileAttributeBlockData data;
    reader.ReadQword(data.fileId);
    reader.ReadQword(data.parentId);
    reader.ReadQword(data.bodyOffset);
    std::uint32_t nameLength = 0;
    reader.ReadDword(nameLength);
    // The name is UTF-16LE, so its byte length must be a whole number of two-byte units.
    if (nameLength == 0 || nameLength % 2 != 0) {
        ThrowException(OVFILE_E_FORMAT);
    }
    const std::uint8_t* name = reader.Consume(nameLength);
    data.general.name = utility::FromUtf16LE(name, nameLength);
    auto& g = data.general;
    reader.ReadQword(g.fileSize);
    reader.ReadWord(g.creationDate);
    reader.ReadWord(g.creationTime);
    reader.ReadWord(g.accessDate);
    reader.ReadWord(g.accessTime);
    reader.ReadWord(g.writeDate);
    reader.ReadWord(g.writeTime);
    reader.ReadDword(g.attributes);
    reader.ReadDword(g.reserved);
    if (!reader.IsEnd() || data.fileId == 0) {
        ThrowException(OVFILE_E_FORMAT);
    }
    // Assigning only at the end leaves the caller's data untouched when any check throws.
    m_data = std::move(data);
}

} // namespace VRAXLibV3::OVFile
