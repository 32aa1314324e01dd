#pragma once
#include <chrono>

#include "app/core/ICore.h"
#include "app/shell/CExtractRequest.h"
#include "app/ui/IExtractionStarter.h"

namespace UI {

class CDesktopExtractDialogs;

// Runs one extraction at a time from the main window with the live settings: a dropped file
// through the separate dialogs, the button through the wizard; both as requests of the one
// extraction job.
class CExtractionStarter final : public IExtractionStarter {
public:
    explicit CExtractionStarter(VRAX::PortableTivorn::ICore& core) : m_core(core) {}

    void ExtractFile(QWidget* parent, const std::wstring& path) override;
    void RunWizard(QWidget* parent) override;
    bool IsBusy() const override { return m_dialogs != nullptr; }
    void CancelAndWait() override;

    void SetProgressTick(std::chrono::milliseconds tick) { m_tick = tick; }
    // The front end of the running extraction (null when none runs).
    CDesktopExtractDialogs* Dialogs() const { return m_dialogs; }

private:
    void Run(QWidget* parent, const VRAX::PortableTivorn::CExtractRequest& request);

    VRAX::PortableTivorn::ICore& m_core;
    CDesktopExtractDialogs* m_dialogs = nullptr;
    std::chrono::milliseconds m_tick{1000};
};

} // namespace UI
