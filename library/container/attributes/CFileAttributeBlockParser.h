#pragma once
#include <cstdint>

#include "library/container/format/CFileAttributeBlockData.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// The general parser of the attribute part: takes the general block of each record into the
// general map and yields the record's fileId.
class CFileAttributeBlockParser : private utility::noncopyable {
public:
    explicit CFileAttributeBlockParser(CFileAttributeBlockDataMap& map) : m_map(map) {}

    static bool IsMine(const CFileAttributeBlock& block);
    // A fileId already in the map is OVFILE_E_FORMAT.
    std::uint64_t Parse(const CFileAttributeBlock& block);

private:
    CFileAttributeBlockDataMap& m_map;
};

} // namespace VRAXLibV3::OVFile
