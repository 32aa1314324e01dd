#pragma once
#include <chrono>
#include <string>

#include "app/shell/CExtractFrontEnd.h"

namespace VRAX::PortableTivorn {

class CVRAXPortableTivornExtractParam;

// One extraction with its progress: starts the worker session over the parameters and lets the
// front end run it to its end (the front end's window, or a loop on the calling thread). The
// end message goes to the front end.
class CExtractProgress {
public:
    enum PROGRESS_RESULT : int {
        PROGRESS_RESULT_DONE = 0,
        PROGRESS_RESULT_CANCELLED = 1, // stopped on the user's request
        PROGRESS_RESULT_FAILED = 2,
    };

    // tick: how often the status is read between events.
    explicit CExtractProgress(std::chrono::milliseconds tick = std::chrono::milliseconds(1000))
        : m_tick(tick) {}

    PROGRESS_RESULT Run(CVRAXPortableTivornExtractParam& param, const CExtractFrontEnd& frontEnd);

private:
    std::chrono::milliseconds m_tick;
};

} // namespace VRAX::PortableTivorn
