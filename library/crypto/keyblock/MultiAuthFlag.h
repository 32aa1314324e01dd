#pragma once
#include <cstdint>

namespace VRAXLibV3::OVFile {

// Factors of a multi-authentication key block; its method bytes start with these flags.
enum : std::uint32_t {
    MULTIAUTH_PASSWORD = 0x1,
    MULTIAUTH_KEYFILE = 0x2,
    MULTIAUTH_PASSWORDLESS = 0x4,
    MULTIAUTH_PUBLICKEY = 0x8,
    MULTIAUTH_MASK = 0xF,
};

} // namespace VRAXLibV3::OVFile
