#pragma once
#include <cstdint>

#include "library/container/format/CFileArchiveBlockData.h"
#include "library/container/format/CFileHeaderData.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// Base of the archive block entry parsers: which index block and where the result goes.
class CFileArchiveBlockParser : private utility::noncopyable {
public:
    virtual ~CFileArchiveBlockParser() = default;
    virtual void Parse() = 0;

protected:
    CFileArchiveBlockParser(std::uint16_t type, const CFileIndexData& block,
                            CFileArchiveBlockData& data)
        : m_type(type), m_block(block), m_data(data) {}

    // OVFILE_E_FORMAT unless the block has this parser's type.
    void CheckType() const;

    std::uint16_t m_type;
    const CFileIndexData& m_block;
    CFileArchiveBlockData& m_data;
};

} // namespace VRAXLibV3::OVFile
