#include "library/container/format/CItemPathTree.h"

#include <vector>

#include "library/container/format/CException.h"
#include "library/utility/StringConvert.h"

namespace VRAXLibV3::OVFile {

namespace {

bool IsSafeName(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(std::wstring(L"/\\\0", 3)) == std::wstring::npos;
}

} // namespace

const CItemPathNode& CItemPathTree::Resolve(std::uint64_t fileId) {
    if (const auto known = m_nodes.find(fileId); known != m_nodes.end()) {
        return known->second;
    }
    // Climb to the first resolved ancestor (or the top), then resolve downwards.
    std::vector<std::pair<std::uint64_t, const CFileAttributeBlockData*>> chain;
    const CItemPathNode* top = nullptr;
    for (std::uint64_t id = fileId; id != 0;) {
        if (const auto known = m_nodes.find(id); known != m_nodes.end()) {
            top = &known->second;
            break;
        }
        const auto found = m_items.find(id);
        if (found == m_items.end() || chain.size() >= m_items.size() ||
            !IsSafeName(found->second.general.name)) {
            ThrowException(OVFILE_E_FORMAT);
        }
        chain.emplace_back(id, &found->second);
        id = found->second.parentId;
    }
    const CItemPathNode* parent = top;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        CItemPathNode node;
        node.parent = parent;
        node.depth = parent != nullptr ? parent->depth + 1 : 1;
        node.name = at->second->general.name;
        node.nativeName = utility::ToUtf8(node.name);
        parent = &m_nodes.emplace(at->first, std::move(node)).first->second;
    }
    return *parent;
}

std::wstring CItemPathTree::Path(const std::wstring& baseFolder, const CItemPathNode& node) {
    std::vector<const CItemPathNode*> chain;
    std::size_t length = baseFolder.size();
    for (const CItemPathNode* at = &node; at != nullptr; at = at->parent) {
        chain.push_back(at);
        length += at->name.size() + 1;
    }
    std::wstring path;
    path.reserve(length);
    path = baseFolder;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        if (path.empty() || path.back() != L'/') {
            path += L'/';
        }
        path += (*at)->name;
    }
    return path;
}

} // namespace VRAXLibV3::OVFile
