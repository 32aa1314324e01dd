#pragma once
#include "library/container/format/CFileAttributeBlockData.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// Reads the payload of a general block. A name length of 0 or odd, a payload that is not
// consumed exactly, or a fileId of 0 is OVFILE_E_FORMAT.
class CGeneralFileAttributeParser : private utility::noncopyable {
public:
    CGeneralFileAttributeParser(const CFileAttributeBlock& block, CFileAttributeBlockData& data)
        : m_block(block), m_data(data) {}
    void Parse();

private:
    const CFileAttributeBlock& m_block;
    CFileAttributeBlockData& m_data;
};

} // namespace VRAXLibV3::OVFile
