#pragma once
#include <string>
#include <vector>

#include "app/desktop/CVRAXPortableTivornCommandLineData.h"
#include "app/shell/CvraxPortableTivornApp.h"

namespace VRAX::PortableTivorn {

// The desktop program without its windows: the shared start-up and extraction, plus the
// desktop program's own command line (the terminal program has its own switches).
class CDesktopApp : public CvraxPortableTivornApp {
public:
    using CvraxPortableTivornApp::CvraxPortableTivornApp;

    // Parses the desktop program's arguments into data, checking every named container; a bad
    // value shows its message and gives false.
    virtual bool ProcessCommandLine(const std::vector<std::wstring>& arguments,
                                    CVRAXPortableTivornCommandLineData& data);
};

} // namespace VRAX::PortableTivorn
