/*
 * Indexes the attribute records in one pass: Add takes each record in file order and keeps counts,
 * the total size and the folders, with their names in one shared string. Finish runs after the
 * last Add and sorts what the walk by places and the binary search of FindFolder need.
 */
#include "library/container/format/CAttributeIndex.h"

#include <algorithm>

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

void CAttributeIndex::Clear(bool places) {
    *this = CAttributeIndex();
    m_keepPlaces = places;
}

bool CAttributeIndex::Add(const CFileAttributeBlockData& entry, std::uint64_t offset) {
    if (m_keepPlaces) {
        m_places.push_back({entry.fileId, offset});
    } else if (m_count != 0 && entry.fileId <= m_lastId) {
        return false;
    }
    // This is reached out of order only when places are kept, and the folders then need sorting in
    // Finish.
    if (m_count != 0 && entry.fileId <= m_lastId) {
        m_foldersSorted = false;
    }
    m_lastId = entry.fileId;
    ++m_count;
    // The total saturates instead of wrapping: with the total at UINT64_MAX - 5, a size of 10 adds
    // 5.
    m_totalSize += std::min(entry.general.fileSize, UINT64_MAX - m_totalSize);
    const bool folder = (entry.general.attributes & OVFILE_ATTRIBUTE_DIRECTORY) != 0;
    if (entry.parentId == 0) {
        ++m_topLevel;
        m_topFolder = folder;
    }
    if (folder) {
        m_folders.push_back(
            {entry.fileId, entry.parentId, m_names.size(), entry.general.name.size()});
        m_names += entry.general.name;
    }
    return true;
}

void CAttributeIndex::Finish() {
    const auto byId = [](const auto& a, const auto& b) { return a.fileId < b.fileId; };
    const auto sameId = [](const auto& a, const auto& b) { return a.fileId == b.fileId; };
    if (m_keepPlaces) {
        std::sort(m_places.begin(), m_places.end(), byId);
        if (std::adjacent_find(m_places.begin(), m_places.end(), sameId) != m_places.end()) {
            ThrowException(OVFILE_E_FORMAT); // one identifier in two records
        }
        m_places.shrink_to_fit();
    }
    if (!m_foldersSorted) {
        std::sort(m_folders.begin(), m_folders.end(), byId);
    }
    m_folders.shrink_to_fit();
    m_names.shrink_to_fit();
}

const CAttributeIndex::CFolder* CAttributeIndex::FindFolder(std::uint64_t fileId) const {
    const auto found = std::lower_bound(
        m_folders.begin(), m_folders.end(), fileId,
        [](const CFolder& folder, std::uint64_t id) { return folder.fileId < id; });
    return found != m_folders.end() && found->fileId == fileId ? &*found : nullptr;
}

} // namespace VRAXLibV3::OVFile
