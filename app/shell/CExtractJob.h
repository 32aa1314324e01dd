#pragma once
#include <chrono>
#include <string>
#include <vector>

#include "app/core/ICore.h"
#include "app/shell/CExtractFrontEnd.h"
#include "app/shell/CExtractRequest.h"
#include "app/shell/CVRAXPortableTivornExtractManager.h"

namespace VRAX::PortableTivorn {

// The one way an extraction request is carried out, whichever front end filled it: the
// terminal's switches, the desktop program's command line, a file dropped on its main window
// or its button (no container: the wizard). Each container is taken on its own with its own
// copy of the settings and the request's rules; the front end answers the questions and shows
// the progress.
class CExtractJob {
public:
    using EXTRACT_RESULT = CVRAXPortableTivornExtractManager::EXTRACT_RESULT;

    CExtractJob(ICore& core, const CExtractFrontEnd& frontEnd,
                std::chrono::milliseconds tick = std::chrono::milliseconds(1000))
        : m_core(core), m_frontEnd(frontEnd), m_tick(tick) {}

    // Every container of the request in order (the wizard once when it names none and was
    // made in a window); stops early only when the user asked to stop everything.
    std::vector<EXTRACT_RESULT> Run(const CExtractRequest& request);
    // One container of the request, named as the user named it.
    EXTRACT_RESULT RunContainer(const CExtractRequest& request, const std::wstring& named);

private:
    ICore& m_core;
    const CExtractFrontEnd& m_frontEnd;
    std::chrono::milliseconds m_tick;
};

} // namespace VRAX::PortableTivorn
