#include "app/shell/CExtractProgress.h"

#include "app/shell/CExtractWorkerSession.h"

namespace VRAX::PortableTivorn {

CExtractProgress::PROGRESS_RESULT CExtractProgress::Run(CVRAXPortableTivornExtractParam& param,
                                                        const CExtractFrontEnd& frontEnd) {
    CExtractWorkerSession session(param, frontEnd, m_tick);
    if (session.Start()) {
        frontEnd.runner.RunExtraction(session);
    }
    switch (session.Result()) {
    case CWorkerSession::SESSION_RESULT_DONE:
        return PROGRESS_RESULT_DONE;
    case CWorkerSession::SESSION_RESULT_CANCELLED:
        return PROGRESS_RESULT_CANCELLED;
    default:
        return PROGRESS_RESULT_FAILED;
    }
}

} // namespace VRAX::PortableTivorn
