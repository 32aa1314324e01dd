/*
 * Shared type check of the archive block parsers: a block whose type differs from the parser's is
 * OVFILE_E_FORMAT.
 */
#include "library/container/read/CFileArchiveBlockParser.h"

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

void CFileArchiveBlockParser::CheckType() const {
    if (m_block.type != m_type) {
        ThrowException(OVFILE_E_FORMAT);
    }
}

} // namespace VRAXLibV3::OVFile
