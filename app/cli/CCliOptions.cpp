/*
 * Turns tivorn-cli's argument list into a CCliOptions, or into an error message and no options. A
 * static table of switches maps each spelling to a lambda that writes into the options. Parse
 * handles "settings" first, then walks the arguments: names and everything after "--" are
 * collected, and each switch goes to TakeSwitch. TakeSwitch looks up long spellings (with an
 * optional "=value"), exact or caseless short spellings, and bundles of one-letter switches, and
 * takes values from the next argument through TakeValue. CheckCombinations runs only once every
 * argument is in, and only after it passes are the names and the key file converted into the
 * request.
 */
#include "app/cli/CCliOptions.h"

#include <strings.h>

#include <cstdlib>
#include <functional>

#include "library/utility/StringConvert.h"

namespace VRAX::Cli {

namespace {

using namespace PortableTivorn;

// One switch: its spellings, whether it takes a value, and what it does to the options. A
// value is the next argument whatever it looks like ("-o -x" names the folder "-x"), or comes
// after "=" for the long spellings.
struct CSwitch {
    const char* shortName; // null: none; the desktop program's are case-insensitive
    const char* longName;  // null: none
    bool takesValue;
    // Used only in FindShort's second pass, where a true value lets "-D" or "-OS" match. Bundles
    // and long spellings always compare exactly.
    bool caseless;
    // Gets an empty value for switches that take none. Returning false with error set makes Parse
    // give up at once.
    std::function<bool(CCliOptions&, const std::string& value, std::string& error)> apply;
};

// The first of -l, -t or -O moves the mode away from EXTRACT. Repeating the same one passes ("-l
// -l"), but "-l -t" finds LIST already set and fails.
bool SetMode(CCliOptions& options, _VRAXV3_EXTRACTOR_MODE mode, std::string& error) {
    if (options.request.mode != VRAXV3_EXTRACTOR_MODE_EXTRACT && options.request.mode != mode) {
        error = "-l, -t and -O cannot be combined";
        return false;
    }
    options.request.mode = mode;
    return true;
}

// Never fails: a lower-ranked command is simply dropped. "--help --info" keeps HELP, "--info
// --version" ends at VERSION, and "--version --info" stays VERSION because INFO only replaces RUN.
bool SetCommand(CCliOptions& options, CCliOptions::COMMAND command) {
    // --help and --version win over anything else; --info over running.
    if (options.command == CCliOptions::COMMAND_RUN || command == CCliOptions::COMMAND_HELP ||
        (command == CCliOptions::COMMAND_VERSION && options.command != CCliOptions::COMMAND_HELP)) {
        options.command = command;
    }
    return true;
}

// A descriptor number given to name ("--password-fd 3").
bool TakeDescriptor(const char* name, const std::string& value, int& fd, std::string& error) {
    char* end = nullptr;
    // strtol skips leading white space, so " 3" is accepted. An overflow gives LONG_MAX, which the
    // range check below rejects.
    const long number = std::strtol(value.c_str(), &end, 10);
    // end must have moved and reached the terminator, so "", "x" and "3x" fail. The 0..65535 range
    // keeps the cast to int exact.
    if (end == value.c_str() || *end != '\0' || number < 0 || number > 65535) {
        error = std::string(name) + ": '" + value + "' is not a descriptor number";
        return false;
    }
    fd = static_cast<int>(number);
    return true;
}

// Built once on first call and never changed afterwards. FindShort, FindLong and FindBundle return
// pointers into it that stay valid for the program's life.
const std::vector<CSwitch>& Switches() {
    static const std::vector<CSwitch> switches = {
        {"-d", nullptr, false, true,
         [](CCliOptions& o, const std::string&, std::string&) {
             o.extractSwitch = true;
             return true;
         }},
        {"-o", nullptr, true, true,
         [](CCliOptions& o, const std::string& value, std::string&) {
             // A later -o or -C replaces an earlier one. The text is kept in its UTF-8 form here
             // and checked against the mode in CheckCombinations.
             o.outputFolder = value;
             return true;
         }},
        // tar's spelling of -o.
        {"-C", nullptr, true, false,
         [](CCliOptions& o, const std::string& value, std::string&) {
             o.outputFolder = value;
             return true;
         }},
        {"-os", nullptr, false, true,
         [](CCliOptions& o, const std::string&, std::string&) {
             // Parse keeps ASK even when -o is also given, so -os wins over -o.
             o.request.output = EXTRACT_OUTPUT_ASK;
             return true;
         }},
        {"-q", "--quiet", false, false,
         [](CCliOptions& o, const std::string&, std::string&) {
             o.request.quiet = true;
             return true;
         }},
        {"-l", nullptr, false, false,
         [](CCliOptions& o, const std::string&, std::string& error) {
             return SetMode(o, VRAXV3_EXTRACTOR_MODE_LIST, error);
         }},
        {"-t", nullptr, false, false,
         [](CCliOptions& o, const std::string&, std::string& error) {
             return SetMode(o, VRAXV3_EXTRACTOR_MODE_TEST, error);
         }},
        {"-O", "--stdout", false, false,
         [](CCliOptions& o, const std::string&, std::string& error) {
             return SetMode(o, VRAXV3_EXTRACTOR_MODE_STREAM, error);
         }},
        {"-i", "--include", true, false,
         [](CCliOptions& o, const std::string& value, std::string&) {
             // Each -i or -x adds one rule, in argument order, converted from UTF-8 to the
             // request's wide text.
             o.request.selection.Include(VRAXLibV3::utility::FromUtf8(value));
             return true;
         }},
        {"-x", "--exclude", true, false,
         [](CCliOptions& o, const std::string& value, std::string&) {
             o.request.selection.Exclude(VRAXLibV3::utility::FromUtf8(value));
             return true;
         }},
        {"-v", "--verbose", false, false,
         [](CCliOptions& o, const std::string&, std::string&) {
             o.verbose = true;
             return true;
         }},
        {nullptr, "--progress", true, false,
         [](CCliOptions& o, const std::string& value, std::string& error) {
             // Only the exact text "json" passes, whether written as "--progress=json" or as
             // "--progress json".
             if (value != "json") {
                 error = "--progress: '" + value + "' is not json";
                 return false;
             }
             o.progressJson = true;
             return true;
         }},
        {nullptr, "--progress-fd", true, false,
         [](CCliOptions& o, const std::string& value, std::string& error) {
             // The number is only parsed here; CheckCombinations compares it with --password-fd
             // and with standard output.
             return TakeDescriptor("--progress-fd", value, o.progressFd, error);
         }},
        {nullptr, "--json", false, false,
         [](CCliOptions& o, const std::string&, std::string&) {
             o.json = true;
             return true;
         }},
        {"-h", "--help", false, false,
         [](CCliOptions& o, const std::string&, std::string&) {
             // Ranked by SetCommand, so later switches cannot override help.
             return SetCommand(o, CCliOptions::COMMAND_HELP);
         }},
        {nullptr, "--version", false, false,
         [](CCliOptions& o, const std::string&, std::string&) {
             return SetCommand(o, CCliOptions::COMMAND_VERSION);
         }},
        {nullptr, "--info", false, false,
         [](CCliOptions& o, const std::string&, std::string&) {
             return SetCommand(o, CCliOptions::COMMAND_INFO);
         }},
        {nullptr, "--password-file", true, false,
         [](CCliOptions& o, const std::string& value, std::string&) {
             // Only stored here. CheckCombinations refuses it together with --password-fd.
             o.passwordFile = value;
             return true;
         }},
        {nullptr, "--password-fd", true, false,
         [](CCliOptions& o, const std::string& value, std::string& error) {
             return TakeDescriptor("--password-fd", value, o.passwordFd, error);
         }},
        {nullptr, "--batch", false, false,
         [](CCliOptions& o, const std::string&, std::string&) {
             o.batch = true;
             return true;
         }},
        {nullptr, "--key-file", true, false,
         [](CCliOptions& o, const std::string& value, std::string&) {
             o.keyFile = value;
             return true;
         }},
        {nullptr, "--private-key", true, false,
         [](CCliOptions& o, const std::string& value, std::string&) {
             o.privateKeyFile = value;
             return true;
         }},
        {nullptr, "--overwrite", true, false,
         [](CCliOptions& o, const std::string& value, std::string& error) {
             // A later --overwrite replaces an earlier one; any other word fails with the choices
             // named.
             if (value == "ask") {
                 o.request.existing = EXTRACT_EXISTING_ASK;
             } else if (value == "all") {
                 o.request.existing = EXTRACT_EXISTING_REPLACE;
             } else if (value == "none") {
                 o.request.existing = EXTRACT_EXISTING_KEEP;
             } else {
                 error = "--overwrite: '" + value + "' is not ask, all or none";
                 return false;
             }
             return true;
         }},
        {nullptr, "--folder-mode", true, false,
         [](CCliOptions& o, const std::string& value, std::string& error) {
             // Only the one-character texts 1, 2 and 3 pass, so value[0] - '0' is 1..3; for
             // example "2" gives FolderModeOf(2).
             if (value != "1" && value != "2" && value != "3") {
                 error = "--folder-mode: '" + value + "' is not 1, 2 or 3";
                 return false;
             }
             o.request.folderMode = FolderModeOf(static_cast<std::uint32_t>(value[0] - '0'));
             return true;
         }},
    };
    return switches;
}

// The exact pass must run first: "-O" would otherwise match the caseless "-o" and name a folder
// instead of streaming. The second pass then lets "-D" find -d and "-Os" find -os, while "-c"
// finds nothing because -C is not caseless.
const CSwitch* FindShort(const std::string& argument) {
    // The exact spelling first: -O is not -o.
    for (const auto& s : Switches()) {
        if (s.shortName != nullptr && argument == s.shortName) {
            return &s;
        }
    }
    for (const auto& s : Switches()) {
        if (s.shortName != nullptr && (s.caseless ? ::strcasecmp(argument.c_str(), s.shortName) == 0
                                                  : argument == s.shortName)) {
            return &s;
        }
    }
    return nullptr;
}

// Exact match only: no abbreviations and no case folding, so "--Quiet" is unknown.
const CSwitch* FindLong(const std::string& name) {
    for (const auto& s : Switches()) {
        if (s.longName != nullptr && name == s.longName) {
            return &s;
        }
    }
    return nullptr;
}

// Short switches of one letter written together, as tar and getopt take them ("-lv" is
// "-l -v"), in their exact case; only the last may take a value, the next argument ("-vC DIR").
// Empty when the argument is not such a bundle.
std::vector<const CSwitch*> FindBundle(const std::string& argument) {
    std::vector<const CSwitch*> bundle;
    // Each letter after the dash is tried as "-" plus that letter: "-lv" gives -l then -v.
    for (std::size_t k = 1; k < argument.size(); ++k) {
        const std::string letter = {'-', argument[k]};
        const CSwitch* found = nullptr;
        for (const auto& s : Switches()) {
            if (s.shortName != nullptr && letter == s.shortName) {
                found = &s;
            }
        }
        // One unknown letter, or a value-taking letter that is not last ("-Cv"), rejects the whole
        // bundle. "-vC DIR" passes because C is last.
        if (found == nullptr || (found->takesValue && k + 1 != argument.size())) {
            return {};
        }
        bundle.push_back(found);
    }
    return bundle;
}

// The value of a switch that takes one: after "=" in the long spelling, else the next
// argument whatever it looks like.
bool TakeValue(const std::string& name, const std::optional<std::string>& inlineValue,
               const std::vector<std::string>& arguments, std::size_t& i, std::string& value,
               std::string& error) {
    // Only long spellings can bring an inline value; short ones and bundle letters pass nullopt.
    if (inlineValue) {
        value = *inlineValue;
    } else if (i + 1 < arguments.size()) {
        // Advancing i here makes Parse's loop skip the consumed value, so "-o -x" names the folder
        // "-x".
        value = arguments[++i];
    } else {
        // -o in either case and -C get the folder wording.
        const bool folder = ::strcasecmp(name.c_str(), "-o") == 0 || name == "-C";
        error = name + (folder ? ": a folder is missing" : ": a value is missing");
        return false;
    }
    // An empty value fails, whether from "--key-file=" or from an empty next argument.
    if (value.empty()) {
        error = name + ": the value is empty";
        return false;
    }
    return true;
}

// One switch argument (and its value, taken from the arguments after it when needed).
bool TakeSwitch(CCliOptions& options, const std::vector<std::string>& arguments, std::size_t& i,
                std::string& error) {
    // Bound before i can advance, so it keeps naming the switch itself.
    const std::string& argument = arguments[i];
    std::string name = argument;
    std::optional<std::string> inlineValue;
    const CSwitch* found = nullptr;
    if (argument.rfind("--", 0) == 0) {
        // The split is at the first "=": "--overwrite=all" gives the name "--overwrite" and the
        // value "all".
        const auto equals = argument.find('=');
        if (equals != std::string::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }
        found = FindLong(name);
    } else {
        // Short spellings never split at "=": "-o=x" matches nothing, fails as a bundle because o
        // takes a value and is not last, and is reported as unknown.
        found = FindShort(argument);
        if (found == nullptr) {
            const auto bundle = FindBundle(argument);
            for (const CSwitch* each : bundle) {
                std::string value;
                if (each->takesValue &&
                    !TakeValue(each->shortName, std::nullopt, arguments, i, value, error)) {
                    return false;
                }
                // Letters are applied as they are found. If a later one fails, the earlier ones
                // are already set, but Parse then discards the options.
                if (!each->apply(options, value, error)) {
                    return false;
                }
            }
            // An empty bundle falls through to the unknown-option error with the whole argument as
            // its name.
            if (!bundle.empty()) {
                return true;
            }
        }
    }
    if (found == nullptr) {
        error = "unknown option '" + name + "'";
        return false;
    }
    std::string value;
    if (found->takesValue) {
        if (!TakeValue(name, inlineValue, arguments, i, value, error)) {
            return false;
        }
    } else if (inlineValue) {
        error = name + ": takes no value";
        return false;
    }
    return found->apply(options, value, error);
}

// The combinations that make no sense, after every argument is in.
bool CheckCombinations(const CCliOptions& options, std::string& error) {
    const auto mode = options.request.mode;
    // Every mode except EXTRACT writes no file into a folder.
    const bool noFolder = mode != VRAXV3_EXTRACTOR_MODE_EXTRACT;
    // Listing, testing and -O write no file: an output folder makes no sense with them.
    if (noFolder && (options.outputFolder || options.request.output == EXTRACT_OUTPUT_ASK)) {
        // Names the switch that set the mode, so the message matches what the user typed.
        error = std::string(mode == VRAXV3_EXTRACTOR_MODE_LIST   ? "-l"
                            : mode == VRAXV3_EXTRACTOR_MODE_TEST ? "-t"
                                                                 : "-O") +
                " writes no file: -o and -os cannot be used with it";
        return false;
    }
    if (!options.passwordFile.empty() && options.passwordFd >= 0) {
        error = "--password-file and --password-fd cannot be combined";
        return false;
    }
    // The check on progressFd >= 0 keeps two unset descriptors (both -1) from counting as the same
    // one.
    if (options.progressFd >= 0 && options.progressFd == options.passwordFd) {
        error = "--progress-fd and --password-fd name the same descriptor";
        return false;
    }
    // Standard output carries files, a listing or -v's lines there: no place for objects.
    if (options.progressFd == 1 && (mode == VRAXV3_EXTRACTOR_MODE_LIST ||
                                    mode == VRAXV3_EXTRACTOR_MODE_STREAM || options.verbose)) {
        error = "--progress-fd 1: standard output carries other output with -O, -l or -v";
        return false;
    }
    if (options.batch && options.request.output == EXTRACT_OUTPUT_ASK) {
        error = "--batch asks nothing: -os cannot be used with it";
        return false;
    }
    // --json shapes the listing only, so any other mode is refused.
    if (options.json && mode != VRAXV3_EXTRACTOR_MODE_LIST) {
        error = "--json works with -l only";
        return false;
    }
    return true;
}

} // namespace

// Returns with no further checks for "settings": only the run path goes through CheckCombinations.
std::optional<CCliOptions> CCliOptions::Parse(const std::vector<std::string>& arguments,
                                              std::string& error) {
    CCliOptions options;
    // "settings" is a command only in the first place; its arguments are its own.
    if (!arguments.empty() && arguments[0] == "settings") {
        options.command = COMMAND_SETTINGS;
        // The rest are kept raw, switch-like or not, for the settings command to read.
        options.names.assign(arguments.begin() + 1, arguments.end());
        return options;
    }
    bool onlyNames = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // After "--" everything is a name, and so is "-" alone and anything not a switch.
        if (onlyNames || argument.size() < 2 || argument[0] != '-') {
            options.names.push_back(argument);
            continue;
        }
        if (argument == "--") {
            onlyNames = true;
            continue;
        }
        // May advance i past a value it consumed, which the loop's ++i then steps over.
        if (!TakeSwitch(options, arguments, i, error)) {
            return std::nullopt;
        }
    }
    // Checked before any conversion, so a rejected command line changes nothing in the request.
    if (!CheckCombinations(options, error)) {
        return std::nullopt;
    }
    for (const auto& name : options.names) {
        options.request.containers.push_back(VRAXLibV3::utility::FromUtf8(name));
    }
    if (!options.keyFile.empty()) {
        options.request.keyFile = VRAXLibV3::utility::FromUtf8(options.keyFile);
    }
    // -os wins over -o, as in the desktop program.
    if (options.outputFolder && options.request.output != EXTRACT_OUTPUT_ASK) {
        options.request.output = EXTRACT_OUTPUT_FOLDER;
    }
    return options;
}

} // namespace VRAX::Cli
