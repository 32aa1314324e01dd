#include "library/container/attributes/CAttributeKindSet.h"

#include <algorithm>

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

CAttributeKindSet::CAttributeKindSet(ICustomFileAttributeUtility& utility) {
    std::vector<std::uint16_t> kinds;
    utility.GetKinds(kinds);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        if (std::find(kinds.begin(), kinds.begin() + static_cast<std::ptrdiff_t>(i), kinds[i]) !=
            kinds.begin() + static_cast<std::ptrdiff_t>(i)) {
            ThrowException(OVFILE_E_INTERNAL);
        }
        m_maps.emplace_back(utility.CreateDataMap(kinds[i]));
        if (!m_maps.back()) {
            ThrowException(OVFILE_E_INTERNAL);
        }
    }
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        m_parsers.emplace_back(utility.CreateBlockParser(kinds[i], m_maps[i].Get()));
        if (!m_parsers.back()) {
            ThrowException(OVFILE_E_FORMAT);
        }
        m_parserList.push_back(m_parsers.back().Get());
        m_operators.emplace_back(utility.CreateExtractOperator(kinds[i], m_items, m_maps[i].Get()));
        if (!m_operators.back()) {
            ThrowException(OVFILE_E_FORMAT);
        }
        m_operatorList.push_back(m_operators.back().Get());
    }
}

void CAttributeKindSet::ClearValues() {
    m_items.clear();
    for (auto& map : m_maps) {
        map->Clear();
    }
}

} // namespace VRAXLibV3::OVFile
