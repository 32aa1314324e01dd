#pragma once
#include "app/shell/CWorkerThread.h"
#include "app/stl/CFileHashGenerator.h"

namespace VRAX::Thread {

// Runs FileHashGeneratorGenerate on a worker thread; forwards the start, progress and end
// events.
class CGenerateFileHashThread final : public CWorkerThread {
public:
    CGenerateFileHashThread(PortableTivorn::WndEvent::CGeneratorPostSync& channel,
                            VRAXLibV3::STL::CFileHashGenerator& generator);
    ~CGenerateFileHashThread() override;

protected:
    void RunOperation() override;
    bool IsForwarded(std::uint32_t event) const override;

private:
    VRAXLibV3::STL::CFileHashGenerator& m_generator;
};

} // namespace VRAX::Thread
