#include "library/engine/CExtractorItemReporter.h"

#include <vector>

namespace VRAXLibV3::VRAX {

std::wstring CExtractorItemReporter::RelativePath(const OVFile::CFileExtractorData& item) {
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
        return false;
    }
    if (m_mode == VRAXV3_EXTRACTOR_MODE_EXTRACT && item.IsFolder()) {
        ReportWritten(item); // the manager lets every folder be made
    }
    return true;
}

void CExtractorItemReporter::OnClosedFile(const OVFile::CFileExtractorData& item) {
    if (m_mode == VRAXV3_EXTRACTOR_MODE_EXTRACT || m_mode == VRAXV3_EXTRACTOR_MODE_STREAM) {
        ReportWritten(item);
    }
}

void CExtractorItemReporter::ReportWritten(const OVFile::CFileExtractorData& item) const {
    if (!m_reportWritten) {
        return;
    }
    try {
        Report(VRAXV3_EXTRACTOR_EVENT_WRITTEN_ITEM, item);
    } catch (...) {
        // Only news for the application: its failures are its own, the extraction goes on.
    }
}

void CExtractorItemReporter::OnDamagedItem(const OVFile::CFileExtractorData& item) {
    Report(VRAXV3_EXTRACTOR_EVENT_DAMAGED_ITEM, item);
}

void CExtractorItemReporter::Report(std::uint32_t event,
                                    const OVFile::CFileExtractorData& item) const {
    if (m_callback == nullptr) {
        return;
    }
    const std::wstring path = RelativePath(item);
    const OVFile::CWinFileAttributeData record = item.Record();
    VRAXV3_EXTRACTOR_ITEM reported;
    reported.path = path.c_str();
    reported.attributes = record.attributes;
    reported.writeTime = record.writeTime;
    if (!item.IsFolder()) {
        reported.size = item.FileSize();
        reported.storedSize = item.storedSize.value_or(item.FileSize());
    }
    m_callback(m_data, event, const_cast<VRAXV3_EXTRACTOR_ITEM*>(&reported));
}

} // namespace VRAXLibV3::VRAX
