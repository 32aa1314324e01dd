#pragma once
#include <string>

class QWidget;

namespace UI {

// Starts extractions from the main window; the dialogs of one extraction do the rest.
class IExtractionStarter {
public:
    virtual ~IExtractionStarter() = default;
    virtual void ExtractFile(QWidget* parent, const std::wstring& path) = 0; // a dropped container
    virtual void RunWizard(QWidget* parent) = 0;                             // the 復号化 button
    virtual bool IsBusy() const = 0;  // an extraction is running
    virtual void CancelAndWait() = 0; // main window closing: cancel, wait for the worker
};

} // namespace UI
