#pragma once
#include "library/container/attributes/ICustomFileAttributeBlockParser.h"
#include "library/container/format/CWinFileAttributeMap.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::OVFile {

// Windows attribute blocks (0x1102): exactly 36 bytes, at most one per item.
class CWinFileAttributeBlockParser final
    : public ICustomFileAttributeBlockParser,
      public utility::CObjectImpl<CWinFileAttributeBlockParser> {
public:
    // The map must outlive the parser.
    explicit CWinFileAttributeBlockParser(CWinFileAttributeMap& map) : m_map(map) {}
    VRAX_IMPLEMENT_REFCOUNT(CWinFileAttributeBlockParser)

    bool IsMine(const CFileAttributeBlock& block) const override;
    void Parse(const CFileAttributeBlock& block, std::uint64_t fileId) override;

private:
    CWinFileAttributeMap& m_map;
};

} // namespace VRAXLibV3::OVFile
