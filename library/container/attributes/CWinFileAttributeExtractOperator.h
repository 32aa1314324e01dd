#pragma once
#include "library/container/format/CWinFileAttributeMap.h"
#include "library/container/attributes/ICustomFileAttributeDataExtractOperator.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::OVFile {

// The extract side of the Windows kind (0x1102): an item's record, and its output path from
// the chain of parent names.
class CWinFileAttributeExtractOperator final
    : public ICustomFileAttributeDataExtractOperator,
      public utility::CObjectImpl<CWinFileAttributeExtractOperator> {
public:
    // Both maps must outlive the operator.
    CWinFileAttributeExtractOperator(const CFileAttributeBlockDataMap& general,
                                     const CWinFileAttributeMap& map)
        : m_general(general), m_map(map) {}
    VRAX_IMPLEMENT_REFCOUNT(CWinFileAttributeExtractOperator)

    std::uint16_t GetKind() const override;
    void GetData(std::uint64_t fileId, CFileExtractorData& item) const override;
    // An identifier missing from the general map, a name that is empty, "." or ".." or holds
    // "/", "\" or NUL, or a parent chain that loops (is longer than the item count) is
    // OVFILE_E_FORMAT: no path may lead outside the base folder.
    bool MakePath(std::uint64_t fileId, const std::wstring& baseFolder, std::wstring& path,
                  std::vector<std::wstring>& relative) const override;

private:
    const CFileAttributeBlockDataMap& m_general;
    const CWinFileAttributeMap& m_map;
};

} // namespace VRAXLibV3::OVFile
