/*
 * Turns identifiers from the attribute index into path nodes. Folders are resolved once, climbing
 * to the nearest known ancestor, and are kept in m_folders. Every file reuses the single m_file
 * node, whose contents change when another file is resolved. SetNode refuses unsafe names and
 * gives names too long for the host a numbered shortened form, unique among siblings, plus a UTF-8
 * native name. Path and HostPath join a node's chain into a display path and a host-relative path.
 */
#include "library/container/format/CItemPathTree.h"

#include <string_view>
#include <vector>

#include "library/container/format/CException.h"
#include "library/container/format/ShortenedName.h"
#include "library/utility/StringConvert.h"

namespace VRAXLibV3::OVFile {

namespace {

bool IsSafeName(std::wstring_view name) {
    // The length 3 keeps the NUL inside the set; a plain literal would end before it.
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(std::wstring_view(L"/\\\0", 3)) == std::wstring_view::npos;
}

} // namespace

void CItemPathTree::SetNode(CItemPathNode& node, const CItemPathNode* parent,
                            std::wstring_view name) {
    if (!IsSafeName(name)) {
        // The message names the refused item: its folders' names, then its own as given.
        std::wstring shown(name);
        if (parent != nullptr) {
            // With an empty base, Path starts with '/', which substr(1) drops, giving for example
            // a/b/name.
            shown = CItemPathTree::Path(L"", *parent).substr(1) + L"/" + shown; // no leading '/'
        }
        ThrowException(OVFILE_E_FORMAT, shown);
    }
    node.parent = parent;
    node.depth = parent != nullptr ? parent->depth + 1 : 1;
    node.name.assign(name);
    node.hostName.clear();
    if (IsTooLongForHost(node.name)) {
        auto& taken = m_shortened[parent];
        std::uint64_t number = 1;
        // Numbers start at 1 and rise until the shortened name is not yet taken under the same
        // parent; top-level items share the null key.
        while (!taken.insert(node.hostName = ShortenedName(node.name, number)).second) {
            ++number;
        }
    }
    node.nativeName = utility::ToUtf8(node.Shortened() ? node.hostName : node.name);
}

const CItemPathNode& CItemPathTree::Resolve(std::uint64_t fileId) {
    if (m_current == nullptr || m_current->fileId != fileId ||
        (m_current->general.attributes & OVFILE_ATTRIBUTE_DIRECTORY) != 0) {
        return ResolveFolder(fileId);
    }
    const std::uint64_t parent = m_current->parentId;
    // Shortening again would find the earlier name taken and pick another number, so a repeated
    // request returns the node unchanged.
    if (m_fileId == fileId && m_fileId != 0 && m_fileParent == parent &&
        m_file.name == m_current->general.name) {
        return m_file; // asked again: the same name, not another shortened one
    }
    SetNode(m_file, parent != 0 ? &ResolveFolder(parent) : nullptr, m_current->general.name);
    m_fileId = fileId;
    m_fileParent = parent;
    return m_file;
}

const CItemPathNode& CItemPathTree::ResolveFolder(std::uint64_t fileId) {
    if (const auto known = m_folders.find(fileId); known != m_folders.end()) {
        return known->second;
    }
    // Climb to the first resolved ancestor (or the top), then resolve downwards.
    std::vector<const CAttributeIndex::CFolder*> chain;
    const CItemPathNode* top = nullptr;
    for (std::uint64_t id = fileId; id != 0;) {
        if (const auto known = m_folders.find(id); known != m_folders.end()) {
            top = &known->second;
            break;
        }
        const CAttributeIndex::CFolder* folder = m_index.FindFolder(id);
        // Each step adds a distinct folder unless the parents loop, so a chain longer than the
        // folder count means a cycle. A parent that is not a folder fails too.
        if (folder == nullptr || chain.size() >= m_index.FolderCount()) {
            ThrowException(OVFILE_E_FORMAT);
        }
        chain.push_back(folder);
        id = folder->parentId;
    }
    const CItemPathNode* parent = top;
    // The nodes are built from the top down, so each node's parent is already stored when the node
    // is made.
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        CItemPathNode node;
        SetNode(node, parent, m_index.Name(**at));
        parent = &m_folders.emplace((*at)->fileId, std::move(node)).first->second;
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
        // A separator is added only when missing: base /out/ gives /out/a, not /out//a, and an
        // empty base gives /a.
        if (path.empty() || path.back() != L'/') {
            path += L'/';
        }
        path += (*at)->name;
    }
    return path;
}

} // namespace VRAXLibV3::OVFile

namespace VRAXLibV3::OVFile {

std::wstring CItemPathTree::HostPath(const CItemPathNode& node) {
    std::vector<const CItemPathNode*> chain;
    for (const CItemPathNode* at = &node; at != nullptr; at = at->parent) {
        chain.push_back(at);
    }
    std::wstring path;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        if (!path.empty()) {
            path += L'/';
        }
        path += (*at)->Shortened() ? (*at)->hostName : (*at)->name;
    }
    return path;
}

bool CItemPathTree::HasShortenedName(const CItemPathNode& node) {
    for (const CItemPathNode* at = &node; at != nullptr; at = at->parent) {
        if (at->Shortened()) {
            return true;
        }
    }
    return false;
}

} // namespace VRAXLibV3::OVFile
