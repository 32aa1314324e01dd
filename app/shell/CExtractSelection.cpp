#include "app/shell/CExtractSelection.h"

namespace VRAX::PortableTivorn {

void CExtractSelection::ApplyTo(VRAXLibV3::STL::CExtractor& extractor) const {
    for (const auto& pattern : m_patterns) {
        extractor.AddPattern(pattern.kind, pattern.text);
    }
}

std::vector<std::wstring>
CExtractSelection::Unmatched(const VRAXLibV3::STL::CExtractor& extractor) const {
    std::vector<std::wstring> unmatched;
    for (std::size_t i = 0; i < m_patterns.size(); ++i) {
        if (m_patterns[i].kind == VRAXV3_EXTRACTOR_PATTERN_INCLUDE &&
            extractor.GetPatternMatches(static_cast<std::uint32_t>(i)) == 0) {
            unmatched.push_back(m_patterns[i].text);
        }
    }
    return unmatched;
}

} // namespace VRAX::PortableTivorn
