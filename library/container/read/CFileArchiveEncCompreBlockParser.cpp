/*
 * The compressed-body archive entry reuses the encrypted parser's whole Parse; only the block type
 * it accepts, 20, differs.
 */
#include "library/container/read/CFileArchiveEncCompreBlockParser.h"

#include "library/container/format/OVFileBlockType.h"

namespace VRAXLibV3::OVFile {

CFileArchiveEncCompreBlockParser::CFileArchiveEncCompreBlockParser(
    const CFileIndexData& block, const CEncodeInfoData& keyData,
    const std::vector<std::uint8_t>& contentKey, CFileArchiveBlockData& data)
    : CFileArchiveEncBlockParser(OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS, block, keyData, contentKey,
                                 data) {}

} // namespace VRAXLibV3::OVFile
