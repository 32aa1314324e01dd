#pragma once
#include <cstdint>
#include <vector>

#include "library/container/attributes/CFileArchiveBlockIndexParser.h"
#include "library/container/format/CFileArchiveBlockData.h"
#include "library/crypto/keyblock/CEncodeInfoData.h"

namespace VRAXLibV3::OVFile {

// The encrypted attribute part at dataOffset: roundup(attributeSize, bs) bytes, one CBC chain
// from a zero IV, read and decrypted through the caller's working buffer (a multiple of bs)
// and parsed record by record. A record larger than the buffer, a part that runs past the end
// of the file or that ends inside a record is OVFILE_E_FORMAT.
class CFileArchiveEncBlockIndexParser : public CFileArchiveBlockIndexParser {
public:
    CFileArchiveEncBlockIndexParser(IFileReader& reader, const CFileArchiveBlockData& archive,
                                    const CEncodeInfoData& keyData,
                                    const std::vector<std::uint8_t>& contentKey,
                                    std::vector<std::uint8_t>& buffer,
                                    CFileAttributeBlockParser& general,
                                    const CustomParserList& custom)
        : CFileArchiveBlockIndexParser(reader, general, custom), m_archive(archive),
          m_keyData(keyData), m_contentKey(contentKey), m_buffer(buffer) {}

    void Parse() override;

private:
    const CFileArchiveBlockData& m_archive;
    const CEncodeInfoData& m_keyData;
    const std::vector<std::uint8_t>& m_contentKey;
    std::vector<std::uint8_t>& m_buffer;
};

} // namespace VRAXLibV3::OVFile
