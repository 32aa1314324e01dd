#pragma once
#include <cstdint>
#include <vector>

#include "library/container/read/IReader.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// Base of the parsers that read from the container file.
class CFileParserBase : private utility::noncopyable {
protected:
    explicit CFileParserBase(IFileReader& reader) : m_reader(reader) {}

    // Reads length bytes into out; a length beyond the end of the file is OVFILE_E_FORMAT
    // before anything is allocated.
    void ReadExact(std::vector<std::uint8_t>& out, std::uint64_t length);

    IFileReader& m_reader;
};

} // namespace VRAXLibV3::OVFile
