#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace VRAXLibV3::OVFile {

// One index block: its type and payload, in file order.
struct CFileIndexData {
    std::uint16_t type = 0;
    std::vector<std::uint8_t> payload;
};
using CFileIndexDataList = std::vector<CFileIndexData>;

// The parsed file header and index. A version of 0 means the header was not parsed yet.
struct CFileHeaderData {
    std::array<std::uint8_t, 16> signature{};
    std::uint32_t version = 0;
    CFileIndexDataList index;

    void Clear() {
        signature.fill(0);
        version = 0;
        index.clear();
    }
};

} // namespace VRAXLibV3::OVFile
