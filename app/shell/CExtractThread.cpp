#include "app/shell/CExtractThread.h"

namespace VRAX::Thread {

CExtractThread::CExtractThread(PortableTivorn::WndEvent::CGeneratorPostSync& channel,
                               VRAXLibV3::STL::CExtractor& extractor)
    : CWorkerThread(channel), m_extractor(extractor) {}

CExtractThread::~CExtractThread() {
    // The thread must end before the extractor it uses can go.
    Finish();
}

void CExtractThread::RunOperation() {
    m_extractor.SetCallback(&CWorkerThread::OnLibraryEvent);
    m_extractor.SetCallbackData(GetCallbackData());
    m_extractor.Extract();
}

bool CExtractThread::IsForwarded(std::uint32_t event) const {
    return event == VRAXV3_EXTRACTOR_EVENT_START || event == VRAXV3_EXTRACTOR_EVENT_END ||
           event == VRAXV3_EXTRACTOR_EVENT_QUESTION ||
           event == VRAXV3_EXTRACTOR_EVENT_DAMAGED_ITEM ||
           event == VRAXV3_EXTRACTOR_EVENT_FAILED_ITEM ||
           event == VRAXV3_EXTRACTOR_EVENT_RENAMED_ITEM ||
           (m_forwardWritten && event == VRAXV3_EXTRACTOR_EVENT_WRITTEN_ITEM);
}

} // namespace VRAX::Thread
