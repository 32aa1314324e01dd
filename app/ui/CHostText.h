#pragma once
#include <string>

#include <QString>

class QUrl;

namespace UI {

// The desktop program's edge between Qt's UTF-16 strings and the application's wide strings.
// Host paths keep their bytes: a byte that is not UTF-8 travels as its escape code point
// (U+DC80..U+DCFF), which a QString holds as a lone surrogate, and a lone surrogate of a
// Windows name likewise. Qt's own conversions would turn both into U+FFFD.
class CHostText {
public:
    static QString ToQString(const std::wstring& text);
    static std::wstring FromQString(const QString& text);
    // Text for a label or message: escaped bytes and lone units written out (\xff, \udc80).
    static QString Display(const std::wstring& text);
    // A local file's path from a URL (a drop), with the exact bytes of its percent escapes;
    // empty when the URL is not a local file.
    static std::wstring FromUrl(const QUrl& url);
};

} // namespace UI
