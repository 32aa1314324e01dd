#pragma once
#include <vector>

#include "library/container/read/CFileArchiveBlockParser.h"
#include "library/crypto/keyblock/CEncodeInfoData.h"

namespace VRAXLibV3::OVFile {

// The encrypted archive block entry (type 18): decrypted with the content key in CBC from a
// zero IV, its digest checked, then dataOffset, dataSize and attributeSize read. A wrong
// type, a payload shorter than the fields and digest or not a multiple of the block size, or
// a digest mismatch (also the sign of a wrong key) is OVFILE_E_FORMAT.
class CFileArchiveEncBlockParser : public CFileArchiveBlockParser {
public:
    CFileArchiveEncBlockParser(const CFileIndexData& block, const CEncodeInfoData& keyData,
                               const std::vector<std::uint8_t>& contentKey,
                               CFileArchiveBlockData& data);
    void Parse() override;

protected:
    CFileArchiveEncBlockParser(std::uint16_t type, const CFileIndexData& block,
                               const CEncodeInfoData& keyData,
                               const std::vector<std::uint8_t>& contentKey,
                               CFileArchiveBlockData& data);

private:
    const CEncodeInfoData& m_keyData;
    const std::vector<std::uint8_t>& m_contentKey;
};

} // namespace VRAXLibV3::OVFile
