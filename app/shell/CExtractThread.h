#pragma once
#include "app/shell/CWorkerThread.h"
#include "app/stl/CExtractor.h"

namespace VRAX::Thread {

// Runs ExtractorExtract on a worker thread; forwards the start, end, question, damaged-item,
// failed-item and renamed-item events, and the written-item events when asked to (each costs a
// round trip).
class CExtractThread final : public CWorkerThread {
public:
    CExtractThread(PortableTivorn::WndEvent::CGeneratorPostSync& channel,
                   VRAXLibV3::STL::CExtractor& extractor);
    ~CExtractThread() override;

    void ForwardWrittenItems(bool forward) { m_forwardWritten = forward; }

protected:
    void RunOperation() override;
    bool IsForwarded(std::uint32_t event) const override;

private:
    VRAXLibV3::STL::CExtractor& m_extractor;
    bool m_forwardWritten = false;
};

} // namespace VRAX::Thread
