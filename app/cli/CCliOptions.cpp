#include "app/cli/CCliOptions.h"

#include <strings.h>

namespace VRAX::Cli {

namespace {

bool EqualsNoCase(const std::string& a, const char* b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}

// Applies one long option with its value; false with error set when the value is not one of
// the accepted ones.
bool TakeLongOption(CCliOptions& options, const std::string& name, const std::string& value,
                    std::string& error) {
    if (name == "--password-file") {
        options.passwordFile = value;
    } else if (name == "--key-file") {
        options.keyFile = value;
    } else if (name == "--private-key") {
        options.privateKeyFile = value;
    } else if (name == "--overwrite") {
        if (value == "ask") {
            options.overwrite = CLI_OVERWRITE_ASK;
        } else if (value == "all") {
            options.overwrite = CLI_OVERWRITE_ALL;
        } else if (value == "none") {
            options.overwrite = CLI_OVERWRITE_NONE;
        } else {
            error = "--overwrite: '" + value + "' is not ask, all or none";
            return false;
        }
    } else if (name == "--folder-mode") {
        if (value != "1" && value != "2" && value != "3") {
            error = "--folder-mode: '" + value + "' is not 1, 2 or 3";
            return false;
        }
        options.folderMode = FolderModeOf(static_cast<std::uint32_t>(value[0] - '0'));
    }
    return true;
}

bool TakesValue(const std::string& name) {
    return name == "--password-file" || name == "--key-file" || name == "--private-key" ||
           name == "--overwrite" || name == "--folder-mode";
}

} // namespace

std::vector<std::string> CCliOptions::ProgramSwitches() const {
    std::vector<std::string> switches;
    if (extractSwitch) {
        switches.push_back("-d");
    }
    if (outputFolder) {
        switches.push_back("-o");
        switches.push_back(*outputFolder);
    }
    if (selectOutput) {
        switches.push_back("-os");
    }
    return switches;
}

std::optional<CCliOptions> CCliOptions::Parse(const std::vector<std::string>& arguments,
                                              std::string& error) {
    CCliOptions options;
    if (!arguments.empty()) {
        const std::string& first = arguments[0];
        if (first == "--help" || first == "-h") {
            options.command = COMMAND_HELP;
            return options;
        }
        if (first == "--version") {
            options.command = COMMAND_VERSION;
            return options;
        }
        if (first == "--info" || first == "settings") {
            options.command = first == "--info" ? COMMAND_INFO : COMMAND_SETTINGS;
            options.rest.assign(arguments.begin() + 1, arguments.end());
            return options;
        }
    }
    bool onlyFiles = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (onlyFiles || argument.size() < 2 || argument[0] != '-') {
            options.rest.push_back(argument); // "-" alone is a name as well
            continue;
        }
        if (argument == "--") {
            onlyFiles = true;
            continue;
        }
        if (argument.rfind("--", 0) == 0) {
            const auto equals = argument.find('=');
            const std::string name = argument.substr(0, equals);
            if (name == "--quiet" && equals == std::string::npos) {
                options.quiet = true;
                continue;
            }
            if (!TakesValue(name)) {
                error = "unknown option '" + name + "'";
                return std::nullopt;
            }
            std::string value;
            if (equals != std::string::npos) {
                value = argument.substr(equals + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                error = name + ": a value is missing";
                return std::nullopt;
            }
            if (value.empty()) {
                error = name + ": the value is empty";
                return std::nullopt;
            }
            if (!TakeLongOption(options, name, value, error)) {
                return std::nullopt;
            }
            continue;
        }
        // The desktop program's switches, case-insensitive as there, and -q.
        if (EqualsNoCase(argument, "-d")) {
            options.extractSwitch = true;
        } else if (EqualsNoCase(argument, "-os")) {
            options.selectOutput = true;
        } else if (argument == "-q") {
            options.quiet = true;
        } else if (EqualsNoCase(argument, "-o")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = "-o: a folder is missing";
                return std::nullopt;
            }
            options.outputFolder = arguments[++i];
        } else {
            error = "unknown option '" + argument + "'";
            return std::nullopt;
        }
    }
    return options;
}

} // namespace VRAX::Cli
