#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "library/container/format/CFileAttributeBlockData.h"

namespace VRAXLibV3::OVFile {

// One item's place below the base folder: its name and the folder holding it. A path is
// never stored whole; it is found by walking the parents, so deep folder chains cost
// memory in proportion to the item count.
struct CItemPathNode {
    const CItemPathNode* parent = nullptr; // null: directly in the base folder
    std::size_t depth = 1;                 // names from the base folder down to this item
    std::wstring name;                     // as the container gives it
    std::string nativeName;                // the file-system name (see utility::ToUtf8)
};

// The parent chains of a container's items, each item resolved once. Nodes keep their
// address for the tree's life.
class CItemPathTree {
public:
    explicit CItemPathTree(const CFileAttributeBlockDataMap& items) : m_items(items) {}

    // The node of an item, resolving the parents not seen yet. An identifier missing from the
    // items, a name that is empty, "." or ".." or holds "/", "\" or NUL, or a parent chain
    // that loops is OVFILE_E_FORMAT: no path may lead outside the base folder.
    const CItemPathNode& Resolve(std::uint64_t fileId);

    // baseFolder joined with the names from the base folder down to node.
    static std::wstring Path(const std::wstring& baseFolder, const CItemPathNode& node);

private:
    const CFileAttributeBlockDataMap& m_items;
    std::unordered_map<std::uint64_t, CItemPathNode> m_nodes;
};

} // namespace VRAXLibV3::OVFile
