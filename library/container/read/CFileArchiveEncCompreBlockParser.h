#pragma once
#include "library/container/read/CFileArchiveEncBlockParser.h"

namespace VRAXLibV3::OVFile {

// The archive block entry of a container with compressed bodies (type 20); same payload.
class CFileArchiveEncCompreBlockParser : public CFileArchiveEncBlockParser {
public:
    CFileArchiveEncCompreBlockParser(const CFileIndexData& block, const CEncodeInfoData& keyData,
                                     const std::vector<std::uint8_t>& contentKey,
                                     CFileArchiveBlockData& data);
};

} // namespace VRAXLibV3::OVFile
