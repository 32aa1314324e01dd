#include "app/shell/CExtractProgress.h"

#include "app/shell/CExtractWorkerSession.h"

namespace VRAX::PortableTivorn {

CExtractProgress::PROGRESS_RESULT CExtractProgress::Run(CVRAXPortableTivornExtractParam& param,
                                                        IExtractDialogs& dialogs) {
    CExtractWorkerSession session(param, dialogs, m_tick);
    if (session.Start()) {
        dialogs.RunExtraction(session);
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
