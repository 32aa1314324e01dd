#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/container/format/CFileAttributeBlockData.h"

namespace VRAXLibV3::OVFile {

// What a walk of the attribute part needs to know of all items before it starts, without one
// object per item: their count and total size, the shape of the top level, the folders
// (identifier, parent and name, from which every path is built) and, only when the records are
// not in increasing identifier order, each record's identifier and place sorted by identifier.
// Files are read again from the part when the walk reaches them.
class CAttributeIndex {
public:
    struct CFolder {
        std::uint64_t fileId = 0;
        std::uint64_t parentId = 0;
        std::size_t nameStart = 0; // in the name arena
        std::size_t nameLength = 0;
    };
    struct CPlace {
        std::uint64_t fileId = 0;
        std::uint64_t offset = 0; // of the record in the decrypted part
    };

    // Starts again; with places, every record's place is kept (records out of order).
    void Clear(bool places);
    // The next record in file order, at offset in the decrypted part. Returns false, keeping
    // nothing of it, when places are not kept and the record does not follow the previous one
    // in increasing identifier order: the records must be added again with places.
    bool Add(const CFileAttributeBlockData& entry, std::uint64_t offset);
    // After the last record: sorts what needs it; a repeated identifier is OVFILE_E_FORMAT.
    void Finish();

    std::size_t Count() const { return m_count; }
    std::uint64_t TotalSize() const { return m_totalSize; }
    // Items directly below the base folder, and whether the last of them is a folder.
    std::size_t TopLevelCount() const { return m_topLevel; }
    bool TopLevelIsFolder() const { return m_topFolder; }
    // Whether the records are out of order: the walk then visits them by their places,
    // sorted by identifier.
    bool HasPlaces() const { return m_keepPlaces; }
    const std::vector<CPlace>& Places() const { return m_places; }

    // The folder with the identifier, or null.
    const CFolder* FindFolder(std::uint64_t fileId) const;
    std::wstring_view Name(const CFolder& folder) const {
        return std::wstring_view(m_names).substr(folder.nameStart, folder.nameLength);
    }
    std::size_t FolderCount() const { return m_folders.size(); }

private:
    std::size_t m_count = 0;
    std::uint64_t m_totalSize = 0;
    std::size_t m_topLevel = 0;
    bool m_topFolder = false;
    std::uint64_t m_lastId = 0;
    bool m_keepPlaces = false;
    bool m_foldersSorted = true;
    std::vector<CPlace> m_places;
    std::vector<CFolder> m_folders; // sorted by identifier after Finish
    std::wstring m_names;           // the folders' names, one after the other
};

} // namespace VRAXLibV3::OVFile
