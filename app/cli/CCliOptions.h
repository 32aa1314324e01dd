#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/shell/CExtractRequest.h"

namespace VRAX::Cli {

// tivorn-cli's arguments: what to do, and the extraction request they make. The secrets' files
// are named here and read later (the request then carries the secrets themselves).
struct CCliOptions {
    enum COMMAND : int {
        COMMAND_RUN = 0,  // extract, test or list the containers (request.mode)
        COMMAND_HELP,     // --help, -h
        COMMAND_VERSION,  // --version
        COMMAND_INFO,     // --info: each container's key kinds and information
        COMMAND_SETTINGS, // settings [NAME VALUE]
    };

    COMMAND command = COMMAND_RUN;
    // Containers (as bytes, converted for the request), mode, output, rules, quiet.
    PortableTivorn::CExtractRequest request;
    std::vector<std::string> names;          // the containers, or the settings' arguments
    std::optional<std::string> outputFolder; // -o DIR, as given (made with its parents)
    std::string passwordFile;                // "-": standard input
    int passwordFd = -1;                     // --password-fd N: an inherited descriptor
    bool batch = false;                      // --batch: never ask
    std::string keyFile;
    std::string privateKeyFile;
    bool json = false;          // --json: the listing as one JSON document
    bool verbose = false;       // -v: each item's path as it is written
    bool progressJson = false;  // --progress=json
    int progressFd = -1;        // --progress-fd N: the JSON objects on descriptor N
    bool extractSwitch = false; // -d

    // Nothing when the arguments are not usable; error then names the argument at fault.
    static std::optional<CCliOptions> Parse(const std::vector<std::string>& arguments,
                                            std::string& error);
};

} // namespace VRAX::Cli
