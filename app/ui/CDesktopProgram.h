#pragma once
#include <string>
#include <vector>

#include "app/core/CCoreImpl.h"

namespace UI {

// The desktop program from start-up to exit: the core, the library and the settings (with
// the discard questions), the command line, then either the extraction of every file it names
// with the dialogs and no main window, or the main window until it closes.
class CDesktopProgram {
public:
    // arguments: without the program's name. Returns the process's exit status.
    static int Run(const std::vector<std::wstring>& arguments,
                   const VRAX::PortableTivorn::CCorePaths& paths);
    // The real locations, or those the environment names (TIVORN_SETTINGS_FILE,
    // TIVORN_KEY_FILE, TIVORN_USER_KEY_ID_FILE).
    static VRAX::PortableTivorn::CCorePaths CorePaths();
};

} // namespace UI
