#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/CVRAXPortableTivornCommandLineData.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"

namespace VRAX::PortableTivorn {

// Fills a CVRAXPortableTivornCommandLineData from the program's arguments. Switches begin with
// "-" ("d", "o" with the next value as output folder, "os"; case-insensitive); every other
// argument names a container. Containers are resolved to full paths and checked once all
// arguments are in; the first failure resets the data and keeps the error text.
class CVRAXPortableTivornCommandLineParser {
public:
    enum : int { SWITCH_NONE = 0, SWITCH_EXTRACT = 16, SWITCH_OUTPUT = 32, SWITCH_SELECT = 33 };

    // Checks one resolved path: nothing when it is a container this program can read, else the
    // library error that explains why not.
    using FileCheck = std::function<std::optional<CErrorDetail>(const std::wstring& path)>;

    CVRAXPortableTivornCommandLineParser(CVRAXPortableTivornCommandLineData& data, FileCheck check);

    // Feeds every argument (without the program name) and finishes.
    void Parse(const std::vector<std::wstring>& arguments);

    void OnParseSwitch(const std::wstring& text);
    void OnParseValue(const std::wstring& text);
    void OnParseLast();

    bool HasError() const { return m_error != 0; }
    const std::wstring& GetErrorText() const { return m_errorText; }

private:
    int m_pendingSwitch = SWITCH_NONE;
    CVRAXPortableTivornErrorMessageManager m_messages;
    CVRAXPortableTivornCommandLineData* m_data;
    FileCheck m_check;
    std::vector<std::wstring> m_values;
    int m_error = 0;
    std::wstring m_errorText;
};

} // namespace VRAX::PortableTivorn
