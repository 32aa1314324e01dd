#pragma once
#include <string>
#include <vector>

#include "app/core/CCoreImpl.h"
#include "app/core/ISettingDiscardQuestion.h"
#include "app/shell/CVRAXPortableTivornCommandLineData.h"
#include "app/shell/CVRAXPortableTivornExtractManager.h"
#include "app/shell/IExtractDialogs.h"

namespace VRAX::PortableTivorn {

// The process's spine without a window system: creates the application core, starts the
// library and the user key, loads the settings (with the discard questions), parses the
// command line and extracts the files it names, one after the other. Front ends supply the
// questions and dialogs; the desktop front end adds its main window on top.
class CvraxPortableTivornApp {
public:
    CvraxPortableTivornApp(IExtractDialogs& dialogs, ISettingDiscardQuestion& discardQuestion);
    virtual ~CvraxPortableTivornApp();
    CvraxPortableTivornApp(const CvraxPortableTivornApp&) = delete;
    CvraxPortableTivornApp& operator=(const CvraxPortableTivornApp&) = delete;

    // Start-up in order; each false ends start-up (messages already shown).
    virtual bool CreateCore(const CCorePaths& paths);
    virtual bool InitializeCore();
    // Parses arguments into data; a bad value shows its message and gives false.
    virtual bool ProcessCommandLine(const std::vector<std::wstring>& arguments,
                                    CVRAXPortableTivornCommandLineData& data);
    // Starts the USB watcher so that certificates on USB memories are found; command-line
    // extraction does this before its first file. False when it cannot run (the memories are
    // then not offered; nothing else changes).
    virtual bool StartUSBEnumerator();
    // Every file of data in order, after starting the USB watcher, each with its own copy of the
    // settings and the overrides; stops early only when the user asked to stop everything
    // (IsCancelRequested).
    virtual std::vector<CVRAXPortableTivornExtractManager::EXTRACT_RESULT>
    ExtractFilesFromCommandLine(const CVRAXPortableTivornCommandLineData& data);
    virtual CVRAXPortableTivornExtractManager::EXTRACT_RESULT
    ExtractFileFromCommandLine(const CVRAXPortableTivornCommandLineData& data,
                               const std::wstring& path);
    // Exit hook: stops and releases the core; safe after a failed start.
    virtual void ExitInstance();

    CCoreImpl* GetCore() const { return m_core.Get(); }
    // Options that replace the settings' for every extraction of this run (null: none); the
    // object must outlive the extractions.
    void SetOptionOverrides(const CExtractOptionSetting* options) { m_overrideOptions = options; }
    void SetProgressTick(std::chrono::milliseconds tick) { m_tick = tick; }
    // What every later extraction does after its unlock: extract (the default), test or list
    // (a _VRAXV3_EXTRACTOR_MODE).
    void SetExtractMode(_VRAXV3_EXTRACTOR_MODE mode) { m_mode = mode; }

private:
    IExtractDialogs& m_dialogs;
    ISettingDiscardQuestion& m_discardQuestion;
    utility::CObjectRelease<CCoreImpl*> m_core;
    const CExtractOptionSetting* m_overrideOptions = nullptr;
    std::chrono::milliseconds m_tick{1000};
    _VRAXV3_EXTRACTOR_MODE m_mode = VRAXV3_EXTRACTOR_MODE_EXTRACT;
};

} // namespace VRAX::PortableTivorn
