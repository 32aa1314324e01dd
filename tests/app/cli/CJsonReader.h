#pragma once
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "library/utility/StringConvert.h"

namespace tivorn::test {

// A JSON value as read back from a program's output.
struct CJson {
    enum KIND { KIND_NULL, KIND_BOOL, KIND_NUMBER, KIND_STRING, KIND_ARRAY, KIND_OBJECT };
    KIND kind = KIND_NULL;
    bool boolean = false;
    double number = 0;
    std::string text; // UTF-8; a lone surrogate escape is kept as its three-byte pattern
    std::vector<CJson> items;
    std::vector<std::pair<std::string, CJson>> members;

    const CJson& operator[](const std::string& key) const {
        for (const auto& [name, value] : members) {
            if (name == key) {
                return value;
            }
        }
        throw std::out_of_range("no member " + key);
    }
    const CJson& operator[](std::size_t i) const { return items.at(i); }
};

// A strict reader of RFC 8259 text (one document, nothing after it but white space). Throws
// std::runtime_error on anything else, raw control characters in strings included.
class CJsonReader {
public:
    static CJson Read(const std::string& text) {
        CJsonReader reader(text);
        CJson value = reader.Value();
        reader.Space();
        if (reader.m_at != text.size()) {
            reader.Fail("text after the document");
        }
        return value;
    }

private:
    explicit CJsonReader(const std::string& text) : m_text(text) {}

    [[noreturn]] void Fail(const char* what) const {
        throw std::runtime_error(std::string(what) + " at " + std::to_string(m_at));
    }
    void Space() {
        while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\n' ||
                                        m_text[m_at] == '\r' || m_text[m_at] == '\t')) {
            ++m_at;
        }
    }
    bool Take(char c) {
        Space();
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool Word(const char* word) {
        const std::string w(word);
        if (m_text.compare(m_at, w.size(), w) == 0) {
            m_at += w.size();
            return true;
        }
        return false;
    }
    CJson Value() {
        Space();
        CJson value;
        if (m_at >= m_text.size()) {
            Fail("end of text");
        }
        const char c = m_text[m_at];
        if (c == '{') {
            ++m_at;
            value.kind = CJson::KIND_OBJECT;
            if (Take('}')) {
                return value;
            }
            do {
                Space();
                std::string name = String();
                if (!Take(':')) {
                    Fail("':' expected");
                }
                value.members.emplace_back(std::move(name), Value());
            } while (Take(','));
            if (!Take('}')) {
                Fail("'}' expected");
            }
        } else if (c == '[') {
            ++m_at;
            value.kind = CJson::KIND_ARRAY;
            if (Take(']')) {
                return value;
            }
            do {
                value.items.push_back(Value());
            } while (Take(','));
            if (!Take(']')) {
                Fail("']' expected");
            }
        } else if (c == '"') {
            value.kind = CJson::KIND_STRING;
            value.text = String();
        } else if (Word("true") || Word("false")) {
            value.kind = CJson::KIND_BOOL;
            value.boolean = c == 't';
        } else if (Word("null")) {
            value.kind = CJson::KIND_NULL;
        } else {
            const std::size_t start = m_at;
            if (m_text[m_at] == '-') {
                ++m_at;
            }
            while (m_at < m_text.size() &&
                   std::string("0123456789.eE+-").find(m_text[m_at]) != std::string::npos) {
                ++m_at;
            }
            const std::string digits = m_text.substr(start, m_at - start);
            char* end = nullptr;
            value.kind = CJson::KIND_NUMBER;
            value.number = std::strtod(digits.c_str(), &end);
            if (digits.empty() || end != digits.c_str() + digits.size()) {
                Fail("bad value");
            }
        }
        return value;
    }
    std::uint32_t Hex4() {
        if (m_at + 4 > m_text.size()) {
            Fail("short \\u escape");
        }
        const std::string hex = m_text.substr(m_at, 4);
        m_at += 4;
        char* end = nullptr;
        const auto code = static_cast<std::uint32_t>(std::strtoul(hex.c_str(), &end, 16));
        if (end != hex.c_str() + 4) {
            Fail("bad \\u escape");
        }
        return code;
    }
    static void Append(std::string& out, std::uint32_t c) {
        out += VRAXLibV3::utility::ToUtf8(std::wstring(1, static_cast<wchar_t>(c)));
    }
    std::string String() {
        if (m_at >= m_text.size() || m_text[m_at] != '"') {
            Fail("string expected");
        }
        ++m_at;
        std::string out;
        for (;;) {
            if (m_at >= m_text.size()) {
                Fail("unterminated string");
            }
            const auto c = static_cast<unsigned char>(m_text[m_at++]);
            if (c == '"') {
                return out;
            }
            if (c < 0x20) {
                Fail("raw control character in a string");
            }
            if (c != '\\') {
                out.push_back(static_cast<char>(c));
                continue;
            }
            if (m_at >= m_text.size()) {
                Fail("unterminated escape");
            }
            const char e = m_text[m_at++];
            switch (e) {
            case '"':
            case '\\':
            case '/':
                out.push_back(e);
                break;
            case 'b':
                out.push_back('\b');
                break;
            case 'f':
                out.push_back('\f');
                break;
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case 'u': {
                std::uint32_t code = Hex4();
                if (code >= 0xD800 && code < 0xDC00 && Word("\\u")) {
                    const std::uint32_t low = Hex4();
                    if (low >= 0xDC00 && low < 0xE000) {
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else {
                        Append(out, code);
                        code = low;
                    }
                }
                Append(out, code);
                break;
            }
            default:
                Fail("bad escape");
            }
        }
    }

    const std::string& m_text;
    std::size_t m_at = 0;
};

} // namespace tivorn::test
