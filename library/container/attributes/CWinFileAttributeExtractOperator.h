#pragma once
#include "library/container/attributes/ICustomFileAttributeDataExtractOperator.h"
#include "library/container/format/CWinFileAttributeMap.h"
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
    // The chain of parent names; a bad name or chain is OVFILE_E_FORMAT (CItemPathTree).
    const CItemPathNode* MakePath(std::uint64_t fileId, CItemPathTree& tree) const override;

private:
    const CFileAttributeBlockDataMap& m_general;
    const CWinFileAttributeMap& m_map;
};

} // namespace VRAXLibV3::OVFile
