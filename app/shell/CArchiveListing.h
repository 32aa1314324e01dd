#pragma once
#include <cstdint>

#include "app/shell/CExtractFrontEnd.h"
#include "app/stl/CExtractor.h"
#include "library/engine/ExtractorProtocol.h"

namespace VRAX::PortableTivorn {

class CVRAXPortableTivornExtractParam;

// The item as the dialogs see it.
CExtractListedItem ListedItemOf(const VRAXV3_EXTRACTOR_ITEM& item);

// Lists an unlocked container: the library's list mode, run on the calling thread (no body is
// read, so there is no progress to show), hands every item to the dialogs' OnListedItem as it
// comes. The dialogs' cancel request is polled after each item. A failure shows the
// extraction-failed message, a cancel "作業を中断しました".
class CArchiveListing {
public:
    enum LISTING_RESULT : int {
        LISTING_RESULT_DONE = 0,
        LISTING_RESULT_CANCELLED = 1,
        LISTING_RESULT_FAILED = 2,
    };

    CArchiveListing();
    ~CArchiveListing();
    CArchiveListing(const CArchiveListing&) = delete;
    CArchiveListing& operator=(const CArchiveListing&) = delete;

    LISTING_RESULT Run(CVRAXPortableTivornExtractParam& param, const CExtractFrontEnd& frontEnd);

private:
    // The library's event function; the 32-bit callback data finds the listing again.
    static void OnLibraryEvent(std::uint32_t data, std::uint32_t event, void* sender);
    void OnEvent(std::uint32_t event, void* sender);

    std::uint32_t m_id;
    const CExtractFrontEnd* m_frontEnd = nullptr;
    VRAXLibV3::STL::CExtractorManager m_manager;
    bool m_cancelSent = false;
};

} // namespace VRAX::PortableTivorn
