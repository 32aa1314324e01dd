#pragma once
#include <cstdint>

namespace VRAXLibV3::OVFile {

// Block type identifiers of the index and of the file records.
enum : std::uint16_t {
    OVFILE_BLOCK_PASSWORD_KEY = 0x0010,
    OVFILE_BLOCK_ARCHIVE = 0x0011, // reserved: never written, never read
    OVFILE_BLOCK_ARCHIVE_ENC = 0x0012,
    OVFILE_BLOCK_INFORMATION = 0x0013,
    OVFILE_BLOCK_ARCHIVE_ENC_COMPRESS = 0x0014,
    OVFILE_BLOCK_PASSWORDLESS_KEY = 0x0015,
    OVFILE_BLOCK_PUBLIC_KEY = 0x0016,
    OVFILE_BLOCK_FILE_HASH_KEY = 0x0017,
    OVFILE_BLOCK_MULTI_AUTH_KEY = 0x0018,
    OVFILE_ATTR_GENERAL = 0x1101,
    OVFILE_ATTR_WIN = 0x1102,
    OVFILE_ATTR_COMPRESS = 0x1103,
    OVFILE_BLOCK_END = 0xFFFF,
};

// Framing of every block: u32 length (the whole block), u16 type, then the payload.
constexpr std::uint32_t OVFILE_BLOCK_HEADER_SIZE = 6;

// The file header: 16 signature bytes and the u32 format version.
constexpr char OVFILE_SIGNATURE[16] = {'O', 'r', 'v', 'e', 'k', ' ', 'Q', 'u',
                                       'e', 'l', 'b', 'o', 'x', ' ', ' ', ' '};
constexpr std::uint32_t OVFILE_HEADER_SIZE = 20;
constexpr std::uint32_t OVFILE_FORMAT_VERSION = 2;

} // namespace VRAXLibV3::OVFile
