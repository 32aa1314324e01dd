#include "library/utility/StringConvert.h"

namespace VRAXLibV3::utility {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kEscapeFirst = 0xDC80;
constexpr char32_t kEscapeLast = 0xDCFF;

bool IsScalar(char32_t c) {
    return c < 0x110000 && (c < 0xD800 || c > 0xDFFF);
}

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

bool IsEscapeRange(char32_t c) {
    return c >= kEscapeFirst && c <= kEscapeLast;
}

// The wide value of a lone UTF-16 unit: units that would read as escaped bytes move up.
char32_t LoneUnitValue(char32_t unit) {
    return IsEscapeRange(unit) ? kLoneUnitBase + unit : unit;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The sequence of UTF-8 (surrogates allowed, as WTF-8 writes them) that starts at p[i]: its
// length and value, or 0 when p[i] does not start one.
std::size_t DecodeOne(const unsigned char* p, std::size_t n, std::size_t i, char32_t& value) {
    const unsigned char b = p[i];
    std::size_t extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b & 0xE0) == 0xC0) {
        extra = 1, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, c = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + extra >= n) {
        return 0;
    }
    for (std::size_t j = 1; j <= extra; ++j) {
        if ((p[i + j] & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (p[i + j] & 0x3F);
    }
    if (c < min || c >= 0x110000) {
        return 0;
    }
    value = c;
    return extra + 1;
}

} // namespace

bool IsEscapedByte(wchar_t c) {
    return IsEscapeRange(static_cast<char32_t>(c));
}

std::uint8_t EscapedByteOf(wchar_t c) {
    return static_cast<std::uint8_t>(static_cast<char32_t>(c) & 0xFF);
}

bool IsLoneUnit(wchar_t c) {
    const auto v = static_cast<char32_t>(c);
    return (IsSurrogate(v) && !IsEscapeRange(v)) ||
           (v >= kLoneUnitBase + kEscapeFirst && v <= kLoneUnitBase + kEscapeLast);
}

std::uint32_t LoneUnitOf(wchar_t c) {
    const auto v = static_cast<char32_t>(c);
    return v >= kLoneUnitBase ? v - kLoneUnitBase : v;
}

std::string ToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t w : text) {
        const auto c = static_cast<char32_t>(w);
        if (IsEscapeRange(c)) {
            out.push_back(static_cast<char>(EscapedByteOf(w)));
        } else if (IsLoneUnit(w)) {
            AppendUtf8(out, LoneUnitOf(w));
        } else {
            AppendUtf8(out, IsScalar(c) ? c : kReplacement);
        }
    }
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            out.push_back(static_cast<wchar_t>(p[i]));
            ++i;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = DecodeOne(p, n, i, c);
        if (length == 0) {
            // Not UTF-8: this one byte is kept as itself; the next byte starts afresh.
            out.push_back(static_cast<wchar_t>(kEscapeFirst - 0x80 + p[i]));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(IsSurrogate(c) ? LoneUnitValue(c) : c));
        i += length;
    }
    return out;
}

std::vector<std::uint8_t> ToUtf16LE(const std::wstring& text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size() * 2);
    auto put = [&out](std::uint32_t unit) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    };
    for (const wchar_t w : text) {
        auto c = static_cast<char32_t>(w);
        if (IsLoneUnit(w) || IsEscapeRange(c)) {
            put(LoneUnitOf(w));
            continue;
        }
        if (!IsScalar(c)) {
            c = kReplacement;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            put(0xD800 | (c >> 10));
            put(0xDC00 | (c & 0x3FF));
        } else {
            put(c);
        }
    }
    return out;
}

std::wstring FromUtf16LE(const std::uint8_t* data, std::size_t size) {
    std::wstring out;
    const std::size_t units = size / 2;
    out.reserve(units);
    for (std::size_t i = 0; i < units; ++i) {
        char32_t u = data[2 * i] | (data[2 * i + 1] << 8);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            char32_t v = data[2 * i + 2] | (data[2 * i + 3] << 8);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00)));
                ++i;
                continue;
            }
        }
        out.push_back(static_cast<wchar_t>(IsSurrogate(u) ? LoneUnitValue(u) : u));
    }
    return out;
}

std::wstring ForDisplay(const std::wstring& text) {
    static const wchar_t kHex[] = L"0123456789abcdef";
    std::wstring out;
    out.reserve(text.size());
    for (const wchar_t w : text) {
        if (IsEscapedByte(w)) {
            const std::uint8_t b = EscapedByteOf(w);
            out += L"\\x";
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0xF]);
        } else if (IsLoneUnit(w)) {
            const std::uint32_t u = LoneUnitOf(w);
            out += L"\\u";
            for (int shift = 12; shift >= 0; shift -= 4) {
                out.push_back(kHex[(u >> shift) & 0xF]);
            }
        } else {
            out.push_back(w);
        }
    }
    return out;
}

} // namespace VRAXLibV3::utility
