#pragma once
#include <string>
#include <vector>

#include "app/shell/CExtractRequest.h"

namespace VRAX::PortableTivorn {

// The parsed command line.
struct CVRAXPortableTivornCommandLineData {
    enum : int {
        MODE_NONE = 0,     // open the main window
        MODE_EXTRACT = 16, // extract the listed files
    };

    int mode = MODE_NONE;
    std::vector<std::wstring> files; // full paths, in command-line order
    std::wstring outputFolder;       // value after "-o", as typed
    int selectOutput = 0;            // 1 when "-os" was given

    void Reset() { *this = CVRAXPortableTivornCommandLineData{}; }

    // The extraction request these switches and files make: the files in order, "-os" asking
    // for the folder (it wins over "-o"), "-o" naming it, else the settings' location.
    CExtractRequest Request() const {
        CExtractRequest request;
        request.containers = files;
        if (selectOutput == 1) {
            request.output = EXTRACT_OUTPUT_ASK;
        } else if (!outputFolder.empty()) {
            request.output = EXTRACT_OUTPUT_FOLDER;
            request.outputFolder = outputFolder;
        }
        return request;
    }
};

} // namespace VRAX::PortableTivorn
