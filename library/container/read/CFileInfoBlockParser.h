#pragma once
#include <string>

#include "library/container/format/CFileHeaderData.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// The information text: a type-19 block of UTF-16LE text of even length (may be empty).
class CFileInfoBlockParser : private utility::noncopyable {
public:
    CFileInfoBlockParser(const CFileIndexData& block, std::wstring& text)
        : m_block(block), m_text(text) {}
    void Parse();

private:
    const CFileIndexData& m_block;
    std::wstring& m_text;
};

} // namespace VRAXLibV3::OVFile
