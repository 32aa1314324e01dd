#include "app/cli/CListingPrinter.h"

#include <ctime>

#include "app/cli/CTerminal.h"
#include "library/utility/FileTime.h"
#include "library/utility/StringConvert.h"

namespace VRAX::Cli {

namespace {

std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// One table row: time, attributes, size, stored size, then the name.
std::string Row(std::string time, std::string attributes, const std::string& size,
                const std::string& stored, const std::string& name) {
    time.resize(19, ' ');
    attributes.resize(4, ' ');
    return "  " + time + "  " + attributes + "  " + Padded(size, 12) + "  " + Padded(stored, 12) +
           "  " + name + "\n";
}

const std::string& Rule() {
    static const std::string rule =
        Row(std::string(19, '-'), "----", std::string(12, '-'), std::string(12, '-'), "----");
    return rule;
}

} // namespace

std::string CListingPrinter::JsonEscape(const std::wstring& text, bool* exact) {
    static const wchar_t HEX[] = L"0123456789abcdef";
    std::wstring out; // ASCII escapes and the characters kept; UTF-8 at the end
    out.reserve(text.size());
    if (exact != nullptr) {
        *exact = true;
    }
    for (const wchar_t wide : text) {
        // A lone UTF-16 unit of a Windows name, or a host byte that is not UTF-8, has no place
        // in valid Unicode, which strict parsers insist on: U+FFFD stands for it here, and the
        // caller adds the exact form where the document needs it.
        std::uint32_t c = static_cast<std::uint32_t>(wide);
        if (VRAXLibV3::utility::IsLoneUnit(wide) || VRAXLibV3::utility::IsEscapedByte(wide)) {
            c = 0xFFFD;
            if (exact != nullptr) {
                *exact = false;
            }
        }
        switch (c) {
        case '"':
            out += L"\\\"";
            continue;
        case '\\':
            out += L"\\\\";
            continue;
        case '\n':
            out += L"\\n";
            continue;
        case '\t':
            out += L"\\t";
            continue;
        case '\r':
            out += L"\\r";
            continue;
        default:
            break;
        }
        // Control and format characters (bidirectional, zero-width, line separators) as escapes
        // keep the document safe on a terminal and in JavaScript.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || CTerminal::IsFormatControl(c) ||
            c == 0xFFFD) {
            out += L"\\u";
            out.push_back(HEX[(c >> 12) & 0xF]);
            out.push_back(HEX[(c >> 8) & 0xF]);
            out.push_back(HEX[(c >> 4) & 0xF]);
            out.push_back(HEX[c & 0xF]);
            continue;
        }
        out.push_back(static_cast<wchar_t>(c)); // beyond Unicode: U+FFFD from the conversion
    }
    return VRAXLibV3::utility::ToUtf8(out);
}

std::string CListingPrinter::JsonPath(const std::wstring& path, bool hostBytes) {
    static const char HEX[] = "0123456789abcdef";
    bool exact = true;
    std::string out = "\"path\":\"" + JsonEscape(path, &exact) + "\"";
    if (exact) {
        return out;
    }
    if (hostBytes) {
        // A host path's own bytes, as hexadecimal text.
        out += ",\"pathBytes\":\"";
        for (const unsigned char b : VRAXLibV3::utility::ToUtf8(path)) {
            out += HEX[b >> 4];
            out += HEX[b & 0xF];
        }
        return out + "\"";
    }
    // A Windows name's own UTF-16 units, lone surrogates included.
    out += ",\"pathUtf16\":[";
    const auto bytes = VRAXLibV3::utility::ToUtf16LE(path);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out += (i == 0 ? "" : ",") + std::to_string(bytes[i] | (bytes[i + 1] << 8));
    }
    return out + "]";
}

std::string CListingPrinter::FormatTime(std::uint64_t fileTime, bool utc) {
    if (fileTime == 0) {
        return {};
    }
    const auto when =
        static_cast<std::time_t>(VRAXLibV3::utility::FileTimeToUnix(fileTime).seconds);
    std::tm parts{};
    if ((utc ? ::gmtime_r(&when, &parts) : ::localtime_r(&when, &parts)) == nullptr) {
        return {};
    }
    char text[40];
    const std::size_t n =
        std::strftime(text, sizeof text, utc ? "%Y-%m-%dT%H:%M:%SZ" : "%F %T", &parts);
    return std::string(text, n);
}

void CListingPrinter::Write(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), m_stream);
}

void CListingPrinter::BeginContainer(const std::wstring& path) {
    m_files = m_folders = m_size = m_stored = 0;
    m_anyItem = false;
    m_path = path;
    m_headerDue = true;
}

void CListingPrinter::WriteHeader() {
    if (!m_headerDue) {
        return;
    }
    // Written with the first item, not before: a prompt for the secret comes first.
    m_headerDue = false;
    if (m_json) {
        Write(m_anyContainer ? ",\n" : "{\"containers\":[\n");
        Write("{" + JsonPath(m_path, true) + ",\"items\":[");
    } else {
        Write(VRAXLibV3::utility::ToUtf8(CTerminal::EscapeName(m_path)) + ":\n" +
              Row("Modified", "Attr", "Size", "Stored", "Name") + Rule());
    }
    m_anyContainer = true;
}

void CListingPrinter::Item(const PortableTivorn::CExtractListedItem& item) {
    WriteHeader();
    const bool folder = item.IsFolder();
    if (folder) {
        ++m_folders;
    } else {
        ++m_files;
        m_size += item.size;
        m_stored += item.storedSize;
    }
    if (m_json) {
        std::string line = m_anyItem ? ",\n" : "\n";
        line += "{" + JsonPath(item.path, false) + ",\"folder\":";
        line += folder ? "true" : "false";
        line += ",\"size\":" + std::to_string(item.size) +
                ",\"stored\":" + std::to_string(item.storedSize) + ",\"modified\":";
        const std::string time = FormatTime(item.writeTime, true);
        line += time.empty() ? "null" : "\"" + time + "\"";
        line += ",\"readOnly\":";
        line += item.IsReadOnly() ? "true" : "false";
        line += ",\"attributes\":" + std::to_string(item.attributes);
        if (!item.hostPath.empty()) {
            // Where extracting writes the item: a name on its way is too long for the host.
            line += ",\"hostPath\":\"" + JsonEscape(item.hostPath) + "\"";
        }
        line += "}";
        Write(line);
    } else {
        std::string attributes = folder ? "D" : ".";
        attributes += item.IsReadOnly() ? "R" : ".";
        std::wstring name = CTerminal::EscapeName(item.path) + (folder ? L"/" : L"");
        if (!item.hostPath.empty()) {
            name += L" -> " + CTerminal::EscapeName(item.hostPath) + (folder ? L"/" : L"");
        }
        Write(Row(FormatTime(item.writeTime, false), attributes, std::to_string(item.size),
                  std::to_string(item.storedSize), VRAXLibV3::utility::ToUtf8(name)));
    }
    m_anyItem = true;
}

void CListingPrinter::EndContainer(bool listed) {
    if (!m_json && !listed && m_headerDue) {
        m_headerDue = false;
        return; // nothing was listed: the message on stderr says why
    }
    WriteHeader();
    const std::string files = std::to_string(m_files);
    const std::string folders = std::to_string(m_folders);
    if (m_json) {
        Write(std::string(m_anyItem ? "\n" : "") + "],\"total\":{\"files\":" + files +
              ",\"folders\":" + folders + ",\"size\":" + std::to_string(m_size) + ",\"stored\":" +
              std::to_string(m_stored) + "},\"complete\":" + (listed ? "true" : "false") + "}");
    } else {
        Write(Rule() +
              Row("", "", std::to_string(m_size), std::to_string(m_stored),
                  files + (m_files == 1 ? " file, " : " files, ") + folders +
                      (m_folders == 1 ? " folder" : " folders") + (listed ? "" : " (incomplete)")));
    }
    std::fflush(m_stream);
}

void CListingPrinter::Finish() {
    if (m_json) {
        Write(m_anyContainer ? "\n]}\n" : "{\"containers\":[]}\n");
    }
    std::fflush(m_stream);
}

} // namespace VRAX::Cli
