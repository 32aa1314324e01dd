#pragma once
#include <cstdint>
#include <map>

namespace VRAXLibV3::OVFile {

// The Windows file attribute record of block type 0x1102 (36 bytes). Times are Windows file
// times: 100-ns units since 1601-01-01 UTC.
struct CWinFileAttributeData {
    static constexpr std::uint32_t SIZE = 36;

    std::uint32_t attributes = 0;
    std::uint64_t creationTime = 0;
    std::uint64_t accessTime = 0;
    std::uint64_t writeTime = 0;
    std::uint32_t sizeHigh = 0;
    std::uint32_t sizeLow = 0;
};

using CWinFileAttributeMap = std::map<std::uint64_t, CWinFileAttributeData>;

// storedSize of block type 0x1103: compressed bytes of the body before cipher padding.
using CCompreFileAttributeDataMap = std::map<std::uint64_t, std::uint64_t>;
constexpr std::uint32_t OVFILE_COMPRESS_ATTRIBUTE_SIZE = 8;

} // namespace VRAXLibV3::OVFile
