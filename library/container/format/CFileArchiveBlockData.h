#pragma once
#include <cstdint>

namespace VRAXLibV3::OVFile {

// The decrypted archive block entry: where the archive data region is and how big the
// attribute part is.
struct CFileArchiveBlockData {
    // 3 u64 values, the MD5 digest of those 24 bytes.
    static constexpr std::uint32_t FIELDS_SIZE = 24;
    static constexpr std::uint32_t DIGEST_SIZE = 16;
    static constexpr std::uint32_t MIN_SIZE = FIELDS_SIZE + DIGEST_SIZE;

    std::uint64_t dataOffset = 0;
    std::uint64_t dataSize = 0;
    std::uint64_t attributeSize = 0;
};

} // namespace VRAXLibV3::OVFile
