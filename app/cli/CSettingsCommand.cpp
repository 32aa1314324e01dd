#include "app/cli/CSettingsCommand.h"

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

const wchar_t* const LOCATION_LABELS[] = {L"指定したフォルダー", L"復号化時に指定する",
                                          L"元ファイルと同じフォルダー",
                                          L"アプリケーションと同じフォルダー"};

struct CField {
    const char* name;
    std::function<std::int32_t*(CSetting&)> number; // null for the path
    std::int32_t low, high;
};

const std::vector<CField>& Fields() {
    static const std::vector<CField> fields = {
        {"LocationType", [](CSetting& s) { return &s.extract.output.locationType; }, 1, 4},
        {"Path", nullptr, 0, 0},
        {"AutoCreateFolder", [](CSetting& s) { return &s.extract.option.autoCreateFolder; }, 0, 1},
        {"NotCreateDoubleFolder",
         [](CSetting& s) { return &s.extract.option.notCreateDoubleFolder; }, 0, 1},
        {"AskOverwrite", [](CSetting& s) { return &s.extract.option.askOverwrite; }, 0, 1},
        {"NotAskOverwriteNewDate",
         [](CSetting& s) { return &s.extract.option.notAskOverwriteNewDate; }, 0, 1},
    };
    return fields;
}

void PrintSettings(const CSetting& setting) {
    CSetting copy = setting;
    std::wstring text;
    for (const auto& field : Fields()) {
        text += VRAXLibV3::utility::FromUtf8(field.name) + L" ";
        if (!field.number) {
            text += copy.extract.output.path + L"\n";
            continue;
        }
        const std::int32_t value = *field.number(copy);
        text += std::to_wstring(value);
        if (std::string(field.name) == "LocationType" && value >= 1 && value <= 4) {
            text += std::wstring(L" (") + LOCATION_LABELS[value - 1] + L")";
        }
        text += L"\n";
    }
    CTerminal::Print(stdout, text);
}

// The settings password, when one is set, before anything changes.
bool ConfirmSettingPassword(const CSetting& setting, bool interactive) {
    if (setting.password.GetUsePassword() == 0) {
        return true;
    }
    const std::wstring prompt = LoadString(IDS_SETTINGS_PASSWORD_EMPTY);
    if (!interactive) {
        CTerminal::Print(prompt + L"\n");
        return false;
    }
    if (!setting.password.GetComment().empty()) {
        CTerminal::Print(setting.password.GetComment() + L"\n");
    }
    secure::STL::wstring typed;
    if (!CTerminal::ReadSecret(prompt + L": ", typed)) {
        return false;
    }
    if (!typed.empty() && setting.password.ComparePassword(typed)) {
        return true;
    }
    CTerminal::Print(LoadString(IDS_WRONG_PASSWORD) + L"\n");
    return false;
}

} // namespace

int RunSettingsCommand(ICore& core, const std::vector<std::string>& arguments, bool interactive) {
    if (arguments.empty()) {
        PrintSettings(core.GetSetting());
        return EXIT_OK;
    }
    if (arguments.size() != 2) {
        return EXIT_USAGE;
    }
    const CField* field = nullptr;
    for (const auto& candidate : Fields()) {
        if (::strcasecmp(candidate.name, arguments[0].c_str()) == 0) {
            field = &candidate;
        }
    }
    if (field == nullptr) {
        return EXIT_USAGE;
    }
    CSetting next = core.GetSetting();
    if (field->number) {
        const std::string& value = arguments[1];
        if (value.size() != 1 || value[0] < '0' + field->low || value[0] > '0' + field->high) {
            return EXIT_USAGE;
        }
        *field->number(next) = value[0] - '0';
    } else {
        next.extract.output.path = VRAXLibV3::utility::FromUtf8(arguments[1]);
    }
    if (!ConfirmSettingPassword(core.GetSetting(), interactive)) {
        return EXIT_NOT_UNLOCKED;
    }
    try {
        core.ApplySetting(next);
    } catch (...) {
        CTerminal::Print(LoadString(IDS_SETTINGS_SAVE_FAILED) + L"\n");
        return EXIT_FAILED;
    }
    PrintSettings(core.GetSetting());
    return EXIT_OK;
}

} // namespace VRAX::Cli
