#pragma once
#include <string>
#include <vector>

#include "app/core/CCoreImpl.h"
#include "app/core/ISettingDiscardQuestion.h"
#include "app/shell/CExtractFrontEnd.h"
#include "app/shell/CExtractRequest.h"
#include "app/shell/CVRAXPortableTivornExtractManager.h"

namespace VRAX::PortableTivorn {

// The process's spine without a window system: creates the application core, starts the
// library and the user key, loads the settings (with the discard questions) and carries out
// extraction requests, one container after the other. Front ends supply the questions and
// dialogs; the desktop program adds its command line (CDesktopApp) and its main window.
class CvraxPortableTivornApp {
public:
    using EXTRACT_RESULT = CVRAXPortableTivornExtractManager::EXTRACT_RESULT;

    CvraxPortableTivornApp(const CExtractFrontEnd& frontEnd,
                           ISettingDiscardQuestion& discardQuestion);
    virtual ~CvraxPortableTivornApp();
    CvraxPortableTivornApp(const CvraxPortableTivornApp&) = delete;
    CvraxPortableTivornApp& operator=(const CvraxPortableTivornApp&) = delete;

    // Start-up in order; each false ends start-up (messages already shown).
    virtual bool CreateCore(const CCorePaths& paths);
    virtual bool InitializeCore();
    // Starts the USB watcher so that certificates on USB memories are found. False when it
    // cannot run (the memories are then not offered; nothing else changes).
    virtual bool StartUSBEnumerator();
    // The same, put off until a certificate is first looked for or a prompt first watches the
    // memories: a run whose container needs no certificate starts no watcher at all.
    void StartUSBEnumeratorOnFirstUse();
    // Every container of the request in order, each on its own with its own copy of the
    // settings; stops early only when the user asked to stop everything (IsCancelRequested).
    std::vector<EXTRACT_RESULT> Extract(const CExtractRequest& request);
    // One container of the request, named as the user named it: found and checked (a failure
    // shows its message), then unlocked and extracted, tested or listed by the request's rules.
    EXTRACT_RESULT ExtractContainer(const CExtractRequest& request, const std::wstring& named);
    // Exit hook: stops and releases the core; safe after a failed start.
    virtual void ExitInstance();

    CCoreImpl* GetCore() const { return m_core.Get(); }
    const CExtractFrontEnd& FrontEnd() const { return m_frontEnd; }
    void SetProgressTick(std::chrono::milliseconds tick) { m_tick = tick; }

private:
    CExtractFrontEnd m_frontEnd;
    ISettingDiscardQuestion& m_discardQuestion;
    utility::CObjectRelease<CCoreImpl*> m_core;
    std::chrono::milliseconds m_tick{1000};
};

} // namespace VRAX::PortableTivorn
