#pragma once
#include "library/container/format/CFileHeaderData.h"
#include "library/container/read/CFileParserBase.h"

namespace VRAXLibV3::OVFile {

// Reads the 16 signature bytes and the format version from offset 0; checks neither.
class CFileHeaderParser : public CFileParserBase {
public:
    CFileHeaderParser(IFileReader& reader, CFileHeaderData& header)
        : CFileParserBase(reader), m_header(header) {}
    void Parse();

private:
    CFileHeaderData& m_header;
};

} // namespace VRAXLibV3::OVFile
