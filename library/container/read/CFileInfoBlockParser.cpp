/*
 * Checks that the block is type 19 with an even byte count, since UTF-16LE units are two bytes
 * each, then converts the payload to wide text.
 */
#include "library/container/read/CFileInfoBlockParser.h"

#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/utility/StringConvert.h"

namespace VRAXLibV3::OVFile {

void CFileInfoBlockParser::Parse() {
    if (m_block.type != OVFILE_BLOCK_INFORMATION || m_block.payload.size() % 2 != 0) {
        ThrowException(OVFILE_E_FORMAT);
    }
    m_text = utility::FromUtf16LE(m_block.payload.data(), m_block.payload.size());
}

} // namespace VRAXLibV3::OVFile
