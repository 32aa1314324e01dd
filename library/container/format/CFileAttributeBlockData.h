#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace VRAXLibV3::OVFile {

// One framed block of a file record, viewed in place in the parser's buffer.
struct CFileAttributeBlock {
    std::uint16_t type = 0;
    const std::uint8_t* payload = nullptr;
    std::size_t size = 0;
};

// The general attributes of an item apart from the identifiers.
struct CGeneralFileAttributeData {
    std::wstring name;
    std::uint64_t fileSize = 0;
    // DOS date and time pairs: creation, last access, last write.
    std::uint16_t creationDate = 0;
    std::uint16_t creationTime = 0;
    std::uint16_t accessDate = 0;
    std::uint16_t accessTime = 0;
    std::uint16_t writeDate = 0;
    std::uint16_t writeTime = 0;
    std::uint32_t attributes = 0; // masked with 0x37
    std::uint32_t reserved = 0;
};

// The payload of a general block (type 0x1101).
struct CFileAttributeBlockData {
    std::uint64_t fileId = 0;
    std::uint64_t parentId = 0;
    std::uint64_t bodyOffset = 0;
    CGeneralFileAttributeData general;
};

// Keyed by fileId; extraction runs in this order.
using CFileAttributeBlockDataMap = std::map<std::uint64_t, CFileAttributeBlockData>;

// Item attribute bits kept in the general block.
enum : std::uint32_t {
    OVFILE_ATTRIBUTE_READONLY = 0x01,
    OVFILE_ATTRIBUTE_HIDDEN = 0x02,
    OVFILE_ATTRIBUTE_SYSTEM = 0x04,
    OVFILE_ATTRIBUTE_DIRECTORY = 0x10,
    OVFILE_ATTRIBUTE_ARCHIVE = 0x20,
    OVFILE_ATTRIBUTE_GENERAL_MASK = 0x37,
};

} // namespace VRAXLibV3::OVFile
