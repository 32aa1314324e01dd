/*
 * Hands a general block to CGeneralFileAttributeParser and stores the result in the shared general
 * map, keyed by its fileId.
 */
#include "library/container/attributes/CFileAttributeBlockParser.h"

#include "library/container/attributes/CGeneralFileAttributeParser.h"
#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"

namespace VRAXLibV3::OVFile {

bool CFileAttributeBlockParser::IsMine(const CFileAttributeBlock& block) {
    return block.type == OVFILE_ATTR_GENERAL;
}

std::uint64_t CFileAttributeBlockParser::Parse(const CFileAttributeBlock& block) {
    if (!IsMine(block)) {
        ThrowException(OVFILE_E_FORMAT);
    }
    CFileAttributeBlockData data;
    CGeneralFileAttributeParser(block, data).Parse();
    const std::uint64_t fileId = data.fileId;
    // emplace leaves an existing entry unchanged, so a repeated fileId is caught here and refused.
    if (!m_map.emplace(fileId, std::move(data)).second) {
        ThrowException(OVFILE_E_FORMAT);
    }
    return fileId;
}

} // namespace VRAXLibV3::OVFile
