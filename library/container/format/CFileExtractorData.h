#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/container/format/CFileAttributeBlockData.h"
#include "library/container/format/CWinFileAttributeMap.h"

namespace VRAXLibV3::OVFile {

// What is found on disk at an item's output path before it is extracted.
struct CExistingItemData {
    bool folder = false;
    CWinFileAttributeData record; // times, size and attributes as a Windows record
};

// The item being extracted: its general entry, its custom values by kind and its output path.
struct CFileExtractorData {
    const CFileAttributeBlockData* general = nullptr;
    std::optional<CWinFileAttributeData> windows; // kind 0x1102
    std::optional<std::uint64_t> storedSize;      // kind 0x1103
    std::wstring path;                            // base folder joined with the relative path
    std::vector<std::wstring> relative;           // the names from the base folder down
    std::optional<CExistingItemData> existing;    // filled by the writer when the item is set

    bool IsFolder() const {
        return general != nullptr && (general->general.attributes & OVFILE_ATTRIBUTE_DIRECTORY);
    }
    std::uint64_t FileSize() const { return general != nullptr ? general->general.fileSize : 0; }
    // The record of the item as the container describes it: its Windows block when present,
    // else one built from the general block (DOS times, size, attributes masked with 0x37).
    CWinFileAttributeData Record() const;
};

// A DOS date and time (no time-zone conversion) as a Windows file time; 0 when the date is
// 0 or not a valid date.
std::uint64_t DosDateTimeToFileTime(std::uint16_t date, std::uint16_t time);

} // namespace VRAXLibV3::OVFile
