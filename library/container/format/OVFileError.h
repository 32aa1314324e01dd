#pragma once
#include <cstdint>

namespace VRAXLibV3::OVFile {

// Codes carried by OVFile::CException.
enum : std::uint32_t {
    OVFILE_E_CANCEL = 1,        // the cancel flag of a running read or write was found set
    OVFILE_E_INTERNAL = 0x1000, // a buffer, writer or the decompressor failed
    OVFILE_E_FORMAT = 0x2000,   // a block does not have the expected identifier, length or content
};

} // namespace VRAXLibV3::OVFile
