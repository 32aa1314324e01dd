/*
 * Turns extractor events into calls to the application's callback. Each report builds the item's
 * path relative to the root and, for shortened names, its host path, fills one
 * VRAXV3_EXTRACTOR_ITEM and passes it on. Its OnExtractItem answer stops bodies from being read in
 * list mode. A folder is reported only after OnExtractedItem follows it, which m_folderDue carries
 * between the two calls.
 */
#include "library/engine/CExtractorItemReporter.h"

#include <vector>

namespace VRAXLibV3::VRAX {

std::wstring CExtractorItemReporter::RelativePath(const OVFile::CFileExtractorData& item) {
    // Collects the nodes from the item up to the root, then joins them in reverse with '/'. For
    // example, b whose parent is a, with no parent above a, gives "a/b". An item with no node
    // gives an empty string.
    std::vector<const OVFile::CItemPathNode*> chain;
    for (const OVFile::CItemPathNode* at = item.node; at != nullptr; at = at->parent) {
        chain.push_back(at);
    }
    std::wstring path;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        if (!path.empty()) {
            path += L'/';
        }
        path += (*at)->name;
    }
    return path;
}

bool CExtractorItemReporter::OnExtractItem(const OVFile::CFileExtractorData& item) {
    if (m_mode == VRAXV3_EXTRACTOR_MODE_LIST) {
        Report(VRAXV3_EXTRACTOR_EVENT_ITEM, item);
        // False means no body is read; in list mode this listener is registered last, so this
        // answer decides.
        return false;
    }
    // The manager lets every folder be made; it is reported once it is.
    m_folderDue = m_mode == VRAXV3_EXTRACTOR_MODE_EXTRACT && item.IsFolder();
    return true;
}

void CExtractorItemReporter::OnExtractedItem(const OVFile::CFileExtractorData& item) {
    if (m_folderDue) {
        m_folderDue = false;
        ReportWritten(item);
    }
}

void CExtractorItemReporter::OnFailedItem(const OVFile::CFileExtractorData& item, int error,
                                          bool ends) noexcept {
    // Cleared so a folder that failed is not later reported as written.
    m_folderDue = false;
    try {
        Report(VRAXV3_EXTRACTOR_EVENT_FAILED_ITEM, item, static_cast<std::uint32_t>(error), ends);
    } catch (...) {
        // Only news for the application: the failure itself decides what happens next.
    }
}

void CExtractorItemReporter::OnClosedFile(const OVFile::CFileExtractorData& item) {
    // Test and list modes report nothing from here.
    if (m_mode == VRAXV3_EXTRACTOR_MODE_EXTRACT || m_mode == VRAXV3_EXTRACTOR_MODE_STREAM) {
        ReportWritten(item);
    }
}

void CExtractorItemReporter::ReportWritten(const OVFile::CFileExtractorData& item) const {
    try {
        if (m_reportWritten) {
            Report(VRAXV3_EXTRACTOR_EVENT_WRITTEN_ITEM, item);
        }
        // RENAMED_ITEM is sent only in extract mode, the one mode where the shortened name is
        // written to disk.
        if (m_mode == VRAXV3_EXTRACTOR_MODE_EXTRACT && item.node != nullptr &&
            item.node->Shortened()) {
            Report(VRAXV3_EXTRACTOR_EVENT_RENAMED_ITEM, item);
        }
    } catch (...) {
        // Only news for the application: its failures are its own, the extraction goes on.
    }
}

void CExtractorItemReporter::OnDamagedItem(const OVFile::CFileExtractorData& item) {
    Report(VRAXV3_EXTRACTOR_EVENT_DAMAGED_ITEM, item);
}

void CExtractorItemReporter::Report(std::uint32_t event, const OVFile::CFileExtractorData& item,
                                    std::uint32_t error, bool ends) const {
    // With no callback nothing is built, so the path work is skipped.
    if (m_callback == nullptr) {
        return;
    }
    const std::wstring path = RelativePath(item);
    const bool shortened =
        item.node != nullptr && OVFile::CItemPathTree::HasShortenedName(*item.node);
    const std::wstring hostPath =
        shortened ? OVFile::CItemPathTree::HostPath(*item.node) : std::wstring();
    const OVFile::CWinFileAttributeData record = item.Record();
    VRAXV3_EXTRACTOR_ITEM reported;
    // path and hostPath point into locals, so they are valid only while the callback runs.
    reported.path = path.c_str();
    reported.attributes = record.attributes;
    reported.writeTime = record.writeTime;
    reported.hostPath = shortened ? hostPath.c_str() : nullptr;
    reported.systemError = error;
    reported.endsRun = ends;
    // Size fields are set only for files; when the stored size is missing, storedSize falls back
    // to the file size.
    if (!item.IsFolder()) {
        reported.size = item.FileSize();
        reported.storedSize = item.storedSize.value_or(item.FileSize());
    }
    // The callback takes a non-const pointer, and the struct passed is this local.
    m_callback(m_data, event, const_cast<VRAXV3_EXTRACTOR_ITEM*>(&reported));
}

} // namespace VRAXLibV3::VRAX
