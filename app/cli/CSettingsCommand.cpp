#include "app/cli/CSettingsCommand.h"

#include <unistd.h>

#include <strings.h>

#include <functional>

#include "app/cli/CTerminal.h"
#include "app/utility/StringTable.h"
#include "library/utility/StringConvert.h"

namespace VRAX::Cli {

using namespace PortableTivorn;

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NOT_UNLOCKED = 3;
constexpr int EXIT_CANCELLED = 130;

const unsigned LOCATION_LABELS[] = {IDS_LOCATION_SPECIFIED, IDS_LOCATION_ASK, IDS_LOCATION_SOURCE,
                                    IDS_LOCATION_APPLICATION};

// A value as the settings file writes it: a number from low to high (the path has none).
struct CField {
    const char* name;
    std::function<std::int32_t(const CSetting&)> get; // null for the path
    std::function<void(CSetting&, std::int32_t)> set;
    std::int32_t low, high;
};

// A folder or overwrite rule, given and shown as 0 or 1.
CField SwitchField(const char* name, SETTING_SWITCH CExtractOptionSetting::*rule) {
    return {name, [rule](const CSetting& s) { return std::int32_t{s.extract.option.*rule}; },
            [rule](CSetting& s, std::int32_t value) {
                s.extract.option.*rule = SettingSwitchOf(value != 0);
            },
            SETTING_OFF, SETTING_ON};
}

const std::vector<CField>& Fields() {
    static const std::vector<CField> fields = {
        {"LocationType",
         [](const CSetting& s) { return std::int32_t{s.extract.output.locationType}; },
         [](CSetting& s, std::int32_t value) {
             s.extract.output.locationType = static_cast<COutputSetting::OUTPUT_LOCATION>(value);
         },
         COutputSetting::OUTPUT_LOCATION_FOLDER, COutputSetting::OUTPUT_LOCATION_APPLICATION},
        {"Path", nullptr, nullptr, 0, 0},
        SwitchField("AutoCreateFolder", &CExtractOptionSetting::autoCreateFolder),
        SwitchField("NotCreateDoubleFolder", &CExtractOptionSetting::notCreateDoubleFolder),
        SwitchField("AskOverwrite", &CExtractOptionSetting::askOverwrite),
        SwitchField("NotAskOverwriteNewDate", &CExtractOptionSetting::notAskOverwriteNewDate),
    };
    return fields;
}

// The values, then where they are kept (an installed copy keeps them in the user's
// configuration folder rather than beside the program). The path and the file's name are
// escaped as names are: a value read from the file must not drive the terminal or forge a line.
void PrintSettings(const ICore& core) {
    CSetting copy = core.GetSetting();
    std::wstring text;
    for (const auto& field : Fields()) {
        text += VRAXLibV3::utility::FromUtf8(field.name) + L" ";
        if (!field.get) {
            text += CTerminal::EscapeName(copy.extract.output.path) + L"\n";
            continue;
        }
        const std::int32_t value = field.get(copy);
        text += std::to_wstring(value);
        if (std::string(field.name) == "LocationType" && value >= 1 && value <= 4) {
            text += L" (" + LoadString(LOCATION_LABELS[value - 1]) + L")";
        }
        text += L"\n";
    }
    CTerminal::Print(stdout, text);
    CTerminal::Print(L"Settings file: " + CTerminal::EscapeName(core.GetSettingFilePath()) + L"\n");
}

// One line of standard input (the line break dropped) into wiping storage; false when nothing
// came. Used without a terminal, where a script hands the settings password over a pipe.
bool ReadStandardInputLine(secure::STL::wstring& line) {
    secure::STL::string bytes;
    bool any = false;
    for (;;) {
        char c = 0;
        // Also a signal arriving just before the read ends it.
        if (CTerminal::ReadInterruptibly(STDIN_FILENO, &c, 1) <= 0) {
            break;
        }
        any = true;
        if (c == '\n') {
            break;
        }
        bytes.push_back(c);
    }
    if (!bytes.empty() && bytes.back() == '\r') {
        bytes.pop_back();
    }
    CTerminal::DecodeUtf8(bytes.data(), bytes.size(), line);
    return any;
}

// The settings password, when one is set, before anything changes: EXIT_OK when it was given.
// An empty entry matches an empty stored password. On a terminal a wrong entry is asked again
// until the user gives up (Ctrl-D, or Ctrl-C); without one there is one attempt, read from
// standard input.
int ConfirmSettingPassword(const CSetting& setting, bool interactive) {
    if (setting.password.GetUsePassword() == SETTING_OFF) {
        return EXIT_OK;
    }
    if (!setting.password.GetComment().empty()) {
        CTerminal::Prompt(LoadString(IDS_CLI_COMMENT_FIELD) +
                          CTerminal::EscapeText(setting.password.GetComment()) + L"\n");
    }
    const std::wstring prompt = LoadString(IDS_SETTINGS_PASSWORD_EMPTY) + L": ";
    for (;;) {
        secure::STL::wstring typed;
        if (!interactive) {
            CTerminal::Prompt(prompt + L"\n");
        }
        if (!(interactive ? CTerminal::ReadSecret(prompt, typed) : ReadStandardInputLine(typed))) {
            return CTerminal::IsInterrupted() ? EXIT_CANCELLED : EXIT_NOT_UNLOCKED;
        }
        if (setting.password.ComparePassword(typed)) {
            return EXIT_OK;
        }
        CTerminal::Print(L"tivorn-cli: settings: " + LoadString(IDS_WRONG_PASSWORD) + L"\n");
        if (!interactive) {
            return EXIT_NOT_UNLOCKED;
        }
    }
}

} // namespace

int RunSettingsCommand(ICore& core, const std::vector<std::string>& arguments, bool interactive) {
    if (arguments.empty()) {
        PrintSettings(core);
        return EXIT_OK;
    }
    if (arguments.size() != 2) {
        CTerminal::Print(
            L"tivorn-cli: settings: give a NAME and a VALUE, or nothing to print them\n");
        return EXIT_USAGE;
    }
    const CField* field = nullptr;
    for (const auto& candidate : Fields()) {
        if (::strcasecmp(candidate.name, arguments[0].c_str()) == 0) {
            field = &candidate;
        }
    }
    if (field == nullptr) {
        std::wstring names;
        for (const auto& candidate : Fields()) {
            names += (names.empty() ? L"" : L", ") + VRAXLibV3::utility::FromUtf8(candidate.name);
        }
        CTerminal::Print(L"tivorn-cli: settings: unknown name '" +
                         CTerminal::EscapeName(VRAXLibV3::utility::FromUtf8(arguments[0])) +
                         L"' (one of " + names + L")\n");
        return EXIT_USAGE;
    }
    CSetting next = core.GetSetting();
    if (field->get) {
        const std::string& value = arguments[1];
        if (value.size() != 1 || value[0] < '0' + field->low || value[0] > '0' + field->high) {
            CTerminal::Print(L"tivorn-cli: settings: " + VRAXLibV3::utility::FromUtf8(field->name) +
                             L": '" + CTerminal::EscapeName(VRAXLibV3::utility::FromUtf8(value)) +
                             L"' is not a value from " + std::to_wstring(field->low) + L" to " +
                             std::to_wstring(field->high) + L"\n");
            return EXIT_USAGE;
        }
        field->set(next, value[0] - '0');
    } else {
        next.extract.output.path = VRAXLibV3::utility::FromUtf8(arguments[1]);
    }
    if (const int status = ConfirmSettingPassword(core.GetSetting(), interactive);
        status != EXIT_OK) {
        return status;
    }
    try {
        core.ApplySetting(next);
    } catch (...) {
        CTerminal::Print(L"tivorn-cli: settings: " + LoadString(IDS_SETTINGS_SAVE_FAILED) + L"\n");
        return EXIT_FAILED;
    }
    PrintSettings(core);
    return EXIT_OK;
}

} // namespace VRAX::Cli
