#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "library/container/format/CAttributeIndex.h"
#include "library/container/format/CFileAttributeBlockData.h"

namespace VRAXLibV3::OVFile {

// One item's place below the base folder: its name and the folder holding it. A path is
// never stored whole; it is found by walking the parents, so deep folder chains cost
// memory in proportion to the folder count.
struct CItemPathNode {
    const CItemPathNode* parent = nullptr; // null: directly in the base folder
    std::size_t depth = 1;                 // names from the base folder down to this item
    std::wstring name;                     // as the container gives it
    std::string nativeName;                // the file-system name (see utility::ToUtf8)
    // The name written in its place when name is too long for the host (ShortenedName);
    // empty when name is written as it is.
    std::wstring hostName;

    bool Shortened() const { return !hostName.empty(); }
};

// The parent chains of a walk's items. Folders come from the index and are resolved once;
// their nodes keep their address for the tree's life. The one other item the tree knows is
// the record being walked; its node lasts until the next file is resolved.
class CItemPathTree {
public:
    explicit CItemPathTree(const CAttributeIndex& index) : m_index(index) {}

    // The record being walked (null: none); it must stay alive while its node is used.
    void SetCurrent(const CFileAttributeBlockData* entry) { m_current = entry; }

    // The node of a folder of the index or of the current record, resolving the parents not
    // seen yet. An identifier that is neither, a parent that is not a folder, a name that is
    // empty, "." or ".." or holds "/", "\" or NUL, or a parent chain that loops is
    // OVFILE_E_FORMAT: no path may lead outside the base folder. A refused name's exception
    // carries the item as detail: its folders' names and its own, joined by "/".
    //
    // A name too long for the host gets a shortened one (ShortenedName) with the lowest number
    // no other shortened name of its folder has. Items are resolved in the container's order
    // whatever is extracted, so an item keeps its host name from one run to the next.
    const CItemPathNode& Resolve(std::uint64_t fileId);

    // baseFolder joined with the names from the base folder down to node.
    static std::wstring Path(const std::wstring& baseFolder, const CItemPathNode& node);
    // The names from the base folder down to node as the host has them, joined by "/".
    static std::wstring HostPath(const CItemPathNode& node);
    // Whether a name on the way to node, its own included, was shortened.
    static bool HasShortenedName(const CItemPathNode& node);

private:
    const CItemPathNode& ResolveFolder(std::uint64_t fileId);
    void SetNode(CItemPathNode& node, const CItemPathNode* parent, std::wstring_view name);

    const CAttributeIndex& m_index;
    const CFileAttributeBlockData* m_current = nullptr;
    std::unordered_map<std::uint64_t, CItemPathNode> m_folders;
    CItemPathNode m_file;       // the current record's, when it is not a folder
    std::uint64_t m_fileId = 0; // the record m_file was resolved for (0: none)
    std::uint64_t m_fileParent = 0;
    // The shortened names handed out in each folder (null: the base folder).
    std::unordered_map<const CItemPathNode*, std::unordered_set<std::wstring>> m_shortened;
};

} // namespace VRAXLibV3::OVFile
