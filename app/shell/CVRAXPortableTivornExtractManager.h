#pragma once
#include <chrono>
#include <string>

#include "app/shell/CExtractFrontEnd.h"
#include "app/shell/CVRAXPortableTivornExtractParam.h"

namespace VRAX::PortableTivorn {

// Drives one extraction: open, unlock (certificates, then the password dialog), choose the
// output folder, then the progress logic. A test (the parameters' mode) chooses no folder;
// a listing chooses none and runs without the progress logic. The front end answers every question
// through dialogs.
class CVRAXPortableTivornExtractManager {
public:
    // How one extraction ended, for front ends that report it (exit status).
    enum EXTRACT_RESULT : int {
        EXTRACT_RESULT_DONE = 0,
        EXTRACT_RESULT_OPEN_FAILED = 1,  // not a usable container; its message was shown
        EXTRACT_RESULT_NOT_UNLOCKED = 2, // the password or PIN dialog was cancelled
        EXTRACT_RESULT_CANCELLED = 3,    // another dialog was cancelled, or no output folder
        EXTRACT_RESULT_INTERRUPTED = 4,  // the running extraction was cancelled
        EXTRACT_RESULT_FAILED = 5,       // the extraction or a library call failed
    };

    // The record keeps settings and core; path may be empty (the file is asked for).
    CVRAXPortableTivornExtractManager(CExtractSetting* settings, ICore* core, std::wstring path,
                                      const CExtractFrontEnd& frontEnd, int wizard = 0);
    virtual ~CVRAXPortableTivornExtractManager() = default;

    // The whole flow; library exceptions end it quietly as EXTRACT_RESULT_FAILED.
    virtual EXTRACT_RESULT Run();
    // 1 to go on, 0 when a dialog was cancelled.
    virtual int RunDialogs();
    virtual int RunWizard();
    // 1 with the parameters' output folder set, else 0.
    int ChooseOutputFolder();
    EXTRACT_RESULT RunProgress();
    // The list mode's run on the calling thread: every item to the dialogs' OnListedItem.
    EXTRACT_RESULT RunListing();

    CVRAXPortableTivornExtractParam& GetParam() { return m_param; }
    // How often progress is read while extracting (the terminal refreshes more often).
    void SetProgressTick(std::chrono::milliseconds tick) { m_tick = tick; }
    // Secrets tried once when no certificate unlocks, instead of the password question; a wrong
    // one is reported and the container stays locked.
    void SetSuppliedSecrets(const CStringEncryptBuffer& password, std::wstring keyFile) {
        m_suppliedPassword = password;
        m_suppliedKeyFile = std::move(keyFile);
    }

private:
    // The dialogs' own checks around the front end's answers.
    bool RunSelectFileDialog();
    bool RunAuthPasswordDialog();
    bool RunSelectOutputPathDialog(std::wstring& folder);

    CVRAXPortableTivornExtractParam m_param;
    CExtractFrontEnd m_frontEnd;
    int m_wizard;
    std::chrono::milliseconds m_tick{1000};
    EXTRACT_RESULT m_stop = EXTRACT_RESULT_CANCELLED;
    CStringEncryptBuffer m_suppliedPassword;
    std::wstring m_suppliedKeyFile;
};

} // namespace VRAX::PortableTivorn
