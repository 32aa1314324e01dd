#pragma once
#include "library/container/attributes/ICustomFileAttributeBlockParser.h"
#include "library/container/format/CWinFileAttributeMap.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::OVFile {

// Compression blocks (0x1103): exactly 8 bytes of storedSize, at most one per item.
class CCompreFileAttributeBlockParser final
    : public ICustomFileAttributeBlockParser,
      public utility::CObjectImpl<CCompreFileAttributeBlockParser> {
public:
    // The map must outlive the parser.
    explicit CCompreFileAttributeBlockParser(CCompreFileAttributeDataMap& map) : m_map(map) {}
    VRAX_IMPLEMENT_REFCOUNT(CCompreFileAttributeBlockParser)

    bool IsMine(const CFileAttributeBlock& block) const override;
    void Parse(const CFileAttributeBlock& block, std::uint64_t fileId) override;

private:
    CCompreFileAttributeDataMap& m_map;
};

} // namespace VRAXLibV3::OVFile
