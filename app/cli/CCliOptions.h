#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/cli/CTerminalExtractDialogs.h"
#include "library/engine/ExtractorProtocol.h"

namespace VRAX::Cli {

// tivorn-cli's arguments. The desktop program's switches (-d, -o DIR, -os) are kept apart so
// that each container can go through the program's own command-line parser on its own.
struct CCliOptions {
    enum COMMAND : int {
        COMMAND_EXTRACT = 0,
        COMMAND_HELP,
        COMMAND_VERSION,
        COMMAND_INFO,
        COMMAND_SETTINGS,
    };

    COMMAND command = COMMAND_EXTRACT;
    std::string passwordFile; // "-": standard input
    std::string keyFile;
    std::string privateKeyFile;
    CLI_OVERWRITE overwrite = CLI_OVERWRITE_SETTINGS;
    std::optional<_VRAXV3_EXTRACTOR_FOLDER_MODE> folderMode; // none: the settings decide
    bool quiet = false;
    bool extractSwitch = false;              // -d
    bool selectOutput = false;               // -os
    std::optional<std::string> outputFolder; // -o DIR
    // The containers (extraction) or the command's own arguments (--info, settings).
    std::vector<std::string> rest;

    // The desktop program's switches for one container, in the form its parser reads.
    std::vector<std::string> ProgramSwitches() const;

    // Nothing when the arguments are not usable; error then names the argument at fault.
    static std::optional<CCliOptions> Parse(const std::vector<std::string>& arguments,
                                            std::string& error);
};

} // namespace VRAX::Cli
