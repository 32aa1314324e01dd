#pragma once
#include <chrono>
#include <string>

#include "app/shell/IExtractDialogs.h"

namespace VRAX::PortableTivorn {

class CVRAXPortableTivornExtractParam;

// The checks behind the extraction dialogs' OK (and the wizard pages' Next and Finish), shared
// by the separate dialogs and the wizard. Each returns true when the input was accepted; false
// after it has reported why through the dialogs (a field error, or a message and the field to
// focus), and the dialog stays open.
class CExtractInputCheck {
public:
    CExtractInputCheck(CVRAXPortableTivornExtractParam& param, IExtractDialogs& dialogs,
                       std::chrono::milliseconds tick = std::chrono::milliseconds(1000))
        : m_param(param), m_dialogs(dialogs), m_tick(tick) {}

    // The container to open: set as the source path and opened.
    bool SelectFile(std::wstring& path);
    // Password and/or key file: the key file hashed, then the container unlocked.
    bool Password(const CExtractPasswordInput& input);
    // The output folder: blank becomes the desktop (rewritten in folder); it must exist.
    bool OutputFolder(std::wstring& folder);

private:
    CVRAXPortableTivornExtractParam& m_param;
    IExtractDialogs& m_dialogs;
    std::chrono::milliseconds m_tick;
};

} // namespace VRAX::PortableTivorn
