/*
 * Reads the signature and version from the start into a local header and copies them out only once
 * both reads succeed.
 */
#include "library/container/read/CFileHeaderParser.h"

namespace VRAXLibV3::OVFile {

void CFileHeaderParser::Parse() {
    m_reader.Rewind();
    CFileHeaderData header;
    m_reader.Read(header.signature.data(), static_cast<std::uint32_t>(header.signature.size()));
    m_reader.ReadDword(header.version);
    m_header.signature = header.signature;
    m_header.version = header.version;
}

} // namespace VRAXLibV3::OVFile
