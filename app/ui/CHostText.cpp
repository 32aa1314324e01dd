#include "app/ui/CHostText.h"

#include <QByteArray>
#include <QUrl>

#include "library/utility/StringConvert.h"

namespace UI {

namespace util = VRAXLibV3::utility;

QString CHostText::ToQString(const std::wstring& text) {
    QString out;
    out.reserve(static_cast<qsizetype>(text.size()));
    for (const wchar_t w : text) {
        if (util::IsEscapedByte(w) || util::IsLoneUnit(w)) {
            out.append(QChar(static_cast<char16_t>(util::LoneUnitOf(w))));
            continue;
        }
        auto c = static_cast<char32_t>(w);
        if (c > 0x10FFFF) {
            c = 0xFFFD;
        }
        if (c >= 0x10000) {
            out.append(QChar(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10))));
            out.append(QChar(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF))));
        } else {
            out.append(QChar(static_cast<char16_t>(c)));
        }
    }
    return out;
}

std::wstring CHostText::FromQString(const QString& text) {
    // The same rules as a container's UTF-16 text, except that a lone unit in the escape range
    // is a host byte again.
    std::wstring out;
    out.reserve(static_cast<std::size_t>(text.size()));
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text.at(i).unicode();
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n) {
            const char16_t v = text.at(i + 1).unicode();
            if (v >= 0xDC00 && v <= 0xDFFF) {
                out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00)));
                ++i;
                continue;
            }
        }
        out.push_back(static_cast<wchar_t>(u));
    }
    return out;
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
