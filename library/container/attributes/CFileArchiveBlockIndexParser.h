#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "library/container/attributes/CFileAttributeBlockParser.h"
#include "library/container/attributes/ICustomFileAttributeBlockParser.h"
#include "library/container/read/CFileParserBase.h"

namespace VRAXLibV3::OVFile {

// Base of the attribute-part parsers: turns decrypted file records into the general map and
// the custom kinds' maps. The custom parsers are offered every block in list order; the first
// whose kind matches takes it. Blocks no parser takes (the end block among them) are ignored.
class CFileArchiveBlockIndexParser : public CFileParserBase {
public:
    using CustomParserList = std::vector<ICustomFileAttributeBlockParser*>;

    virtual ~CFileArchiveBlockIndexParser() = default;
    virtual void Parse() = 0;

    // Parses the whole records at the front of data and returns how many bytes they took; an
    // incomplete record at the end is left for the caller to complete.
    std::size_t ParseRecords(const std::uint8_t* data, std::size_t size);

protected:
    CFileArchiveBlockIndexParser(IFileReader& reader, CFileAttributeBlockParser& general,
                                 const CustomParserList& custom)
        : CFileParserBase(reader), m_general(general), m_custom(custom) {}

    // The blocks of one record after its length field; they must end with the end block
    // exactly at the record's end. Returns the record's fileId.
    std::uint64_t ParseRecord(const std::uint8_t* data, std::size_t size);

private:
    CFileAttributeBlockParser& m_general;
    const CustomParserList& m_custom;
    std::vector<CFileAttributeBlock> m_blocks;
};

} // namespace VRAXLibV3::OVFile
