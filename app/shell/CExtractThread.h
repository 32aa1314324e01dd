#pragma once
#include "app/shell/CWorkerThread.h"
#include "app/stl/CExtractor.h"

namespace VRAX::Thread {

// Runs ExtractorExtract on a worker thread; forwards the start, end, question and
// damaged-item events.
class CExtractThread final : public CWorkerThread {
public:
    CExtractThread(PortableTivorn::WndEvent::CGeneratorPostSync& channel,
                   VRAXLibV3::STL::CExtractor& extractor);
    ~CExtractThread() override;

protected:
    void RunOperation() override;
    bool IsForwarded(std::uint32_t event) const override;

private:
    VRAXLibV3::STL::CExtractor& m_extractor;
};

} // namespace VRAX::Thread
