#include "library/engine/CItemSelection.h"

#include "library/engine/CExtractorItemReporter.h"
#include "library/utility/CException.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAXLibV3::VRAX {

void CItemSelection::Add(_VRAXV3_EXTRACTOR_PATTERN kind, const wchar_t* pattern) {
    if (pattern == nullptr || *pattern == L'\0' ||
        (kind != VRAXV3_EXTRACTOR_PATTERN_INCLUDE && kind != VRAXV3_EXTRACTOR_PATTERN_EXCLUDE)) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    m_patterns.push_back({kind, utility::CGlobPattern(pattern)});
    m_hasInclude = m_hasInclude || kind == VRAXV3_EXTRACTOR_PATTERN_INCLUDE;
}

void CItemSelection::Clear() {
    m_patterns.clear();
    m_hasInclude = false;
}

std::uint64_t CItemSelection::Matches(std::size_t index) const {
    if (index >= m_patterns.size()) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    return m_patterns[index].matches;
}

void CItemSelection::ResetCounts() {
    for (auto& entry : m_patterns) {
        entry.matches = 0;
    }
}

bool CItemSelection::MatchesWithFolders(const utility::CGlobPattern& pattern,
                                        const std::wstring& path) {
    for (std::size_t end = path.find(L'/'); end != std::wstring::npos;
         end = path.find(L'/', end + 1)) {
        if (pattern.Matches(std::wstring_view(path).substr(0, end))) {
            return true;
        }
    }
    return pattern.Matches(path);
}

bool CItemSelection::IsSelectedPath(const std::wstring& path) {
    bool included = !m_hasInclude;
    bool excluded = false;
    for (auto& entry : m_patterns) {
        if (MatchesWithFolders(entry.pattern, path)) {
            ++entry.matches;
            (entry.kind == VRAXV3_EXTRACTOR_PATTERN_INCLUDE ? included : excluded) = true;
        }
    }
    return included && !excluded;
}

bool CItemSelection::IsSelected(const OVFile::CFileExtractorData& item) {
    return IsSelectedPath(CExtractorItemReporter::RelativePath(item));
}

} // namespace VRAXLibV3::VRAX
