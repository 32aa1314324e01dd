#include "app/shell/CVRAXPortableTivornCommandLineParser.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwctype>
#include <filesystem>

#include <sys/stat.h>

#include "library/utility/StringConvert.h"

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

std::optional<std::wstring>
CVRAXPortableTivornCommandLineParser::ResolvePath(const std::wstring& value, int& error) {
    if (value.empty()) {
        error = ENOENT;
        return std::nullopt;
    }
    const std::string named = VRAXLibV3::utility::ToUtf8(value);
    struct stat info {};
    if (::stat(named.c_str(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    // Made absolute and tidied by its text only: a symbolic link keeps its own name, so the
    // subfolder and "beside the container" follow the name the user gave.
    std::error_code failure;
    std::filesystem::path path = std::filesystem::absolute(named, failure);
    if (failure) {
        error = failure.value();
        return std::nullopt;
    }
    std::string result = path.lexically_normal().string();
    while (result.size() > 1 && result.back() == '/') {
        result.pop_back();
    }
    return VRAXLibV3::utility::FromUtf8(result);
}

void CVRAXPortableTivornCommandLineParser::OnParseLast() {
    for (const auto& value : m_values) {
        int error = 0;
        const auto path = ResolvePath(value, error);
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
