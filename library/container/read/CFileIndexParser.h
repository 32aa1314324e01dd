#pragma once
#include "library/container/format/CFileHeaderData.h"
#include "library/container/read/CFileParserBase.h"

namespace VRAXLibV3::OVFile {

// Reads the index blocks after the header up to and including the end block.
class CFileIndexParser : public CFileParserBase {
public:
    CFileIndexParser(IFileReader& reader, CFileIndexDataList& index)
        : CFileParserBase(reader), m_index(index) {}
    // The list is replaced only when the whole index was read.
    void Parse();

private:
    CFileIndexDataList& m_index;
};

} // namespace VRAXLibV3::OVFile
