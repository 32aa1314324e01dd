/*
 * Supplies the Windows kind's record for an item and builds the item's output path from the
 * general attribute map. GetData copies the item's record, or clears the slot when the item has
 * none. MakePath follows parent ids up to id 0, collecting names leaf first, then joins them root
 * first under baseFolder.
 */
#include "library/container/attributes/CWinFileAttributeExtractOperator.h"

#include <algorithm>

#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"

namespace VRAXLibV3::OVFile {

namespace {

// The explicit length 3 keeps the NUL in the search set. A plain literal would stop at it, so
// names with an embedded NUL would pass.
bool IsSafeName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(std::wstring(L"/\\\0", 3)) == std::wstring::npos;
}

} // namespace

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

bool CWinFileAttributeExtractOperator::MakePath(std::uint64_t fileId,
                                                const std::wstring& baseFolder, std::wstring& path,
                                                std::vector<std::wstring>& relative) const {
    std::vector<std::wstring> names;
    std::uint64_t id = fileId;
    while (id != 0) {
        const auto found = m_general.find(id);
        // A chain longer than the map has entries must revisit an id. For example, with 2 entries
        // where A's parent is B and B's parent is A, the third lookup throws instead of looping
        // forever.
        if (found == m_general.end() || names.size() >= m_general.size()) {
            ThrowException(OVFILE_E_FORMAT);
        }
        if (!IsSafeName(found->second.general.name)) {
            ThrowException(OVFILE_E_FORMAT);
        }
        names.push_back(found->second.general.name);
        id = found->second.parentId;
    }
    // Names were gathered leaf first; the path needs root first.
    std::reverse(names.begin(), names.end());
    path = baseFolder;
    for (const auto& name : names) {
        // A separator is added only when the path lacks a trailing '/'. Base "out/" with names
        // "a", "b" gives "out/a/b"; an empty base gives "/a/b".
        if (path.empty() || path.back() != L'/') {
            path += L'/';
        }
        path += name;
    }
    relative = std::move(names);
    return true;
}

} // namespace VRAXLibV3::OVFile
