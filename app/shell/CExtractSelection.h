#pragma once
#include <string>
#include <vector>

#include "app/stl/CExtractor.h"
#include "library/engine/ExtractorProtocol.h"

namespace VRAX::PortableTivorn {

// The items a request takes: include and exclude patterns on the items' paths, as the engine
// applies them (shell-style globs; '*' does not cross '/', '**' does; a folder that matches
// brings its contents). Empty: every item.
class CExtractSelection {
public:
    void Include(std::wstring pattern) {
        Add(VRAXV3_EXTRACTOR_PATTERN_INCLUDE, std::move(pattern));
    }
    void Exclude(std::wstring pattern) {
        Add(VRAXV3_EXTRACTOR_PATTERN_EXCLUDE, std::move(pattern));
    }
    bool Empty() const { return m_patterns.empty(); }

    // Hands the patterns to an extractor for its runs.
    void ApplyTo(VRAXLibV3::STL::CExtractor& extractor) const;
    // The include patterns that matched no item in the extractor's last run, in order.
    std::vector<std::wstring> Unmatched(const VRAXLibV3::STL::CExtractor& extractor) const;

private:
    struct CPattern {
        _VRAXV3_EXTRACTOR_PATTERN kind;
        std::wstring text;
    };
    void Add(_VRAXV3_EXTRACTOR_PATTERN kind, std::wstring pattern) {
        m_patterns.push_back({kind, std::move(pattern)});
    }

    std::vector<CPattern> m_patterns;
};

} // namespace VRAX::PortableTivorn
