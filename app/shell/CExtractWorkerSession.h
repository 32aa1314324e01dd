#pragma once
#include "app/shell/CWorkerSession.h"
#include "app/stl/CExtractor.h"

namespace VRAX::PortableTivorn {

class CVRAXPortableTivornExtractParam;

// The progress dialog's logic: sets the extractor up from the parameters, runs the extraction
// on a worker, hands start, progress, the overwrite question and the end to the front end, and
// ends with "作業を中断しました" after a cancel or the extraction-failed message.
class CExtractWorkerSession final : public CWorkerSession {
public:
    CExtractWorkerSession(CVRAXPortableTivornExtractParam& param, const CExtractFrontEnd& frontEnd,
                          std::chrono::milliseconds tick = std::chrono::milliseconds(1000));
    ~CExtractWorkerSession() override;

    // Bar value: part ÷ (whole ÷ 100) in 64-bit integers, 0 when that divisor is 0, at most 100.
    static std::uint32_t Percent(std::uint64_t part, std::uint64_t whole);

protected:
    std::unique_ptr<Thread::CWorkerThread> CreateWorker() override;
    void ReportSetUpFailure() override;
    void HandleEvent(const WndEvent::CEvent& event) override;
    bool HasOperation() const override { return static_cast<bool>(m_manager); }
    void Refresh() override;
    void CancelOperation() override;
    SESSION_RESULT Finish(bool workerSucceeded) override;

private:
    CVRAXPortableTivornExtractParam& m_param;
    VRAXLibV3::STL::CExtractor m_extractor;
    VRAXLibV3::STL::CExtractorManager m_manager;
    bool m_error = false;
};

} // namespace VRAX::PortableTivorn
