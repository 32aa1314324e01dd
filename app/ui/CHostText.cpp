#include "app/ui/CHostText.h"

#include <QUrl>

#include "library/utility/StringConvert.h"

namespace UI {

namespace util = VRAXLibV3::utility;

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // + byte 0x80..0xFF

bool IsHigh(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}

bool IsLow(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

bool IsEscape(char16_t u) {
    return u >= kEscapeBase + 0x80 && u <= kEscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at p[i] and its value; 0 when p[i] does not start one.
// Strict: no overlong forms, no surrogates, nothing beyond U+10FFFF, nothing cut short.
qsizetype DecodeStrict(const unsigned char* p, qsizetype n, qsizetype i, char32_t& value) {
    const unsigned char b = p[i];
    qsizetype extra = 0;
    char32_t c = 0;
    char32_t min = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1, c = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2, c = b & 0x0F, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3, c = b & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + extra >= n) {
        return 0;
    }
    for (qsizetype j = 1; j <= extra; ++j) {
        if ((p[i + j] & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (p[i + j] & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    value = c;
    return extra + 1;
}

void AppendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out.append(static_cast<char>(c));
    } else if (c < 0x800) {
        out.append(static_cast<char>(0xC0 | (c >> 6)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(static_cast<char>(0xE0 | (c >> 12)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (c >> 18)));
        out.append(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

} // namespace

QString CHostText::FromBytes(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        char32_t c = p[i];
        const qsizetype length = c < 0x80 ? 1 : DecodeStrict(p, n, i, c);
        if (length == 0) {
            // Not UTF-8: this one byte is its own unit; the next byte starts afresh.
            out.append(QChar(static_cast<char16_t>(kEscapeBase + p[i])));
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            out.append(QChar(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10))));
            out.append(QChar(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))));
        } else {
            out.append(QChar(static_cast<char16_t>(c)));
        }
        i += length;
    }
    return out;
}

QByteArray CHostText::ToBytes(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (IsHigh(u) && i + 1 < n && IsLow(text.at(i + 1).unicode())) {
            const char16_t v = text.at(i + 1).unicode();
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
            ++i;
        } else if (IsEscape(u)) {
            out.append(static_cast<char>(u - kEscapeBase));
        } else {
            AppendUtf8(out, u); // a lone surrogate here becomes its WTF-8 form
        }
    }
    return out;
}

QString CHostText::ToQString(const std::wstring& text) {
    // Through the bytes, so that a wide string and its QString name the same file.
    return FromBytes(QByteArray::fromStdString(util::ToUtf8(text)));
}

std::wstring CHostText::FromQString(const QString& text) {
    return util::FromUtf8(ToBytes(text).toStdString());
}

QString CHostText::Display(const std::wstring& text) {
    return ToQString(util::ForDisplay(text));
}

std::wstring CHostText::FromUrl(const QUrl& url) {
    if (!url.isLocalFile()) {
        return {};
    }
    // QUrl keeps a percent escape that is not UTF-8 as it came; decoding it here gives the
    // file name's own bytes, where toLocalFile() would give U+FFFD.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return util::FromUtf8(bytes.toStdString());
}

} // namespace UI
