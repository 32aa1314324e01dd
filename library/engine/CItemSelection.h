#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/container/body/IItemFilter.h"
#include "library/engine/ExtractorProtocol.h"
#include "library/utility/CGlobPattern.h"

namespace VRAXLibV3::VRAX {

// The items a run takes, chosen by include and exclude patterns on their paths (names joined
// with '/' from the container's root). An item is taken when it or one of its folders matches
// an include pattern (every item when there is none) and neither it nor one of its folders
// matches an exclude pattern: a folder brings its contents. Counts what each pattern matched.
class CItemSelection final : public OVFile::IItemFilter {
public:
    // An empty pattern is VRAXV3_E_INVALID_ARG.
    void Add(_VRAXV3_EXTRACTOR_PATTERN kind, const wchar_t* pattern);
    void Clear();
    bool Empty() const { return m_patterns.empty(); }
    std::size_t Count() const { return m_patterns.size(); }
    // Items the pattern at index matched since the last ResetCounts (itself or through a
    // folder); VRAXV3_E_INVALID_ARG past the end.
    std::uint64_t Matches(std::size_t index) const;
    void ResetCounts();

    bool IsSelected(const OVFile::CFileExtractorData& item) override;
    bool IsSelectedPath(const std::wstring& path);

private:
    struct CEntry {
        _VRAXV3_EXTRACTOR_PATTERN kind;
        utility::CGlobPattern pattern;
        std::uint64_t matches = 0;
    };
    // Whether the pattern matches the path or one of its folders.
    static bool MatchesWithFolders(const utility::CGlobPattern& pattern, const std::wstring& path);

    std::vector<CEntry> m_patterns;
    bool m_hasInclude = false;
};

} // namespace VRAXLibV3::VRAX
