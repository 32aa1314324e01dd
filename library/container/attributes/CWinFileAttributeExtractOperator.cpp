#include "library/container/attributes/CWinFileAttributeExtractOperator.h"

#include <algorithm>

#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"

namespace VRAXLibV3::OVFile {

std::uint16_t CWinFileAttributeExtractOperator::GetKind() const {
    return OVFILE_ATTR_WIN;
}

void CWinFileAttributeExtractOperator::GetData(std::uint64_t fileId,
                                               CFileExtractorData& item) const {
    const auto found = m_map.find(fileId);
    if (found != m_map.end()) {
        item.windows = found->second;
    } else {
        item.windows.reset();
    }
}

const CItemPathNode* CWinFileAttributeExtractOperator::MakePath(std::uint64_t fileId,
                                                                CItemPathTree& tree) const {
    return &tree.Resolve(fileId);
}

} // namespace VRAXLibV3::OVFile
