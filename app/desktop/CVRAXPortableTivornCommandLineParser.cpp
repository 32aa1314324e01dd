#include "app/desktop/CVRAXPortableTivornCommandLineParser.h"

#include <cwctype>

#include "app/utility/HostPath.h"

namespace VRAX::PortableTivorn {

namespace {

bool EqualsNoCase(const std::wstring& a, const wchar_t* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != L'\0'; ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) {
            return false;
        }
    }
    return i == a.size() && b[i] == L'\0';
}

} // namespace

CVRAXPortableTivornCommandLineParser::CVRAXPortableTivornCommandLineParser(
    CVRAXPortableTivornCommandLineData& data, FileCheck check)
    : m_data(&data), m_check(std::move(check)) {
    m_data->Reset();
}

void CVRAXPortableTivornCommandLineParser::Parse(const std::vector<std::wstring>& arguments) {
    for (const auto& argument : arguments) {
        if (!argument.empty() && argument[0] == L'-') {
            OnParseSwitch(argument.substr(1));
        } else {
            OnParseValue(argument);
        }
    }
    if (!arguments.empty()) {
        OnParseLast();
    }
}

void CVRAXPortableTivornCommandLineParser::OnParseSwitch(const std::wstring& text) {
    static const struct {
        int id;
        const wchar_t* key;
    } kSwitches[] = {{SWITCH_EXTRACT, L"d"}, {SWITCH_OUTPUT, L"o"}, {SWITCH_SELECT, L"os"}};
    for (const auto& s : kSwitches) {
        if (EqualsNoCase(text, s.key)) {
            m_pendingSwitch = s.id;
            break;
        }
    }
    if (m_pendingSwitch == SWITCH_EXTRACT) {
        m_data->mode = CVRAXPortableTivornCommandLineData::MODE_EXTRACT;
        m_pendingSwitch = SWITCH_NONE;
    } else if (m_pendingSwitch == SWITCH_SELECT) {
        m_data->selectOutput = 1;
        m_pendingSwitch = SWITCH_NONE;
    }
}

void CVRAXPortableTivornCommandLineParser::OnParseValue(const std::wstring& text) {
    if (m_pendingSwitch == SWITCH_OUTPUT) {
        m_data->outputFolder = text;
        m_pendingSwitch = SWITCH_NONE;
    } else {
        m_values.push_back(text);
    }
}

void CVRAXPortableTivornCommandLineParser::OnParseLast() {
    for (const auto& value : m_values) {
        int error = 0;
        const auto path = ResolveHostPath(value, error);
        if (!path) {
            m_errorText = m_messages.SystemError(static_cast<std::uint32_t>(error), value);
        } else if (auto failure = m_check ? m_check(*path) : std::nullopt) {
            m_errorText = m_messages.CommandLine(failure);
        } else {
            m_data->files.push_back(*path);
            continue;
        }
        m_data->Reset();
        m_error = 1;
        return;
    }
    if (m_data->mode == CVRAXPortableTivornCommandLineData::MODE_NONE && !m_data->files.empty()) {
        m_data->mode = CVRAXPortableTivornCommandLineData::MODE_EXTRACT;
    }
}

} // namespace VRAX::PortableTivorn
