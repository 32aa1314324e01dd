#include "app/shell/CArchiveListing.h"

#include <map>
#include <mutex>

#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/shell/CVRAXPortableTivornExtractParam.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

namespace {

std::mutex g_listingsMutex;
std::map<std::uint32_t, CArchiveListing*> g_listings;
std::uint32_t g_nextId = 1;

} // namespace

CExtractListedItem ListedItemOf(const VRAXV3_EXTRACTOR_ITEM& item) {
    CExtractListedItem listed;
    listed.path = item.path != nullptr ? item.path : L"";
    listed.size = item.size;
    listed.storedSize = item.storedSize;
    listed.writeTime = item.writeTime;
    listed.attributes = item.attributes;
    listed.hostPath = item.hostPath != nullptr ? item.hostPath : L"";
    listed.systemError = static_cast<int>(item.systemError);
    listed.endsRun = item.endsRun;
    return listed;
}

CArchiveListing::CArchiveListing() {
    std::lock_guard lock(g_listingsMutex);
    m_id = g_nextId++;
    if (m_id == 0) {
        m_id = g_nextId++;
    }
    g_listings[m_id] = this;
}

CArchiveListing::~CArchiveListing() {
    std::lock_guard lock(g_listingsMutex);
    g_listings.erase(m_id);
}

void CArchiveListing::OnLibraryEvent(std::uint32_t data, std::uint32_t event, void* sender) {
    CArchiveListing* listing = nullptr;
    {
        std::lock_guard lock(g_listingsMutex);
        const auto found = g_listings.find(data);
        if (found != g_listings.end()) {
            listing = found->second;
        }
    }
    if (listing != nullptr) {
        listing->OnEvent(event, sender);
    }
}

void CArchiveListing::OnEvent(std::uint32_t event, void* sender) {
    if (event == VRAXV3_EXTRACTOR_EVENT_START) {
        m_manager = VRAXLibV3::STL::CExtractorManager(sender);
        return;
    }
    if (event != VRAXV3_EXTRACTOR_EVENT_ITEM || sender == nullptr) {
        return;
    }
    m_frontEnd->progress.OnListedItem(
        ListedItemOf(*static_cast<const VRAXV3_EXTRACTOR_ITEM*>(sender)));
    if (!m_cancelSent && m_manager && m_frontEnd->runner.IsCancelRequested()) {
        m_cancelSent = true;
        try {
            m_manager.Cancel();
        } catch (_VRAXV3_ERROR) {
        }
    }
}

CArchiveListing::LISTING_RESULT CArchiveListing::Run(CVRAXPortableTivornExtractParam& param,
                                                     const CExtractFrontEnd& frontEnd) {
    m_frontEnd = &frontEnd;
    VRAXLibV3::STL::CExtractor extractor;
    bool cancelled = false;
    try {
        extractor.Create();
        extractor.SetArchiveFile(param.archive);
        extractor.SetMode(VRAXV3_EXTRACTOR_MODE_LIST);
        extractor.SetCallback(&CArchiveListing::OnLibraryEvent);
        extractor.SetCallbackData(m_id);
        param.selection.ApplyTo(extractor);
        extractor.Extract();
        for (const auto& pattern : param.selection.Unmatched(extractor)) {
            frontEnd.progress.OnPatternUnmatched(pattern);
        }
        return LISTING_RESULT_DONE;
    } catch (_VRAXV3_ERROR) {
        try {
            const auto error = extractor ? extractor.GetLastError() : param.archive.GetLastError();
            cancelled = error && error.GetCode() == VRAXV3_E_CANCEL;
        } catch (_VRAXV3_ERROR) {
        }
    }
    CVRAXPortableTivornErrorMessageManager messages;
    if (cancelled) {
        frontEnd.questions.ShowMessage(EXTRACT_MESSAGE_INFORMATION, messages.Cancelled());
        return LISTING_RESULT_CANCELLED;
    }
    try {
        frontEnd.questions.ShowMessage(
            EXTRACT_MESSAGE_ERROR,
            messages.ExtractFailed(CVRAXPortableTivornErrorMessageManager::FromError(
                extractor ? extractor.GetLastError() : param.archive.GetLastError())));
    } catch (_VRAXV3_ERROR) {
        frontEnd.questions.ShowMessage(EXTRACT_MESSAGE_ERROR, messages.ExtractFailed({}));
    }
    return LISTING_RESULT_FAILED;
}

} // namespace VRAX::PortableTivorn
