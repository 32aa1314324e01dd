#pragma once
#include <string>

#include <QByteArray>
#include <QString>

class QUrl;

namespace UI {

// The desktop program's edge between Qt's UTF-16 strings and the application's wide strings.
//
// A QString holds a host path by its bytes: valid UTF-8 as the characters it encodes, and every
// other byte as its own unit U+DC80..U+DCFF, one unit per byte. That includes each byte of a
// surrogate written in UTF-8 (a Windows name's lone unit in WTF-8, or a CESU-8 pair), which is
// not valid UTF-8 either. A high surrogate in such a string always starts a real pair, so an
// escaped byte never joins its neighbour into a character: the bytes and the QString determine
// each other, and bytes -> wide -> QString -> wide -> bytes is the identity for any bytes.
// Qt's own conversions would turn these bytes into U+FFFD.
class CHostText {
public:
    static QString ToQString(const std::wstring& text);
    static std::wstring FromQString(const QString& text);
    // A host path's bytes as a QString of the form above, and back. A lone surrogate that did not
    // come from here (pasted text) goes out as its three WTF-8 bytes.
    static QString FromBytes(const QByteArray& bytes);
    static QByteArray ToBytes(const QString& text);
    // Text for a label or message: escaped bytes and lone units written out (\xff, \udc80).
    static QString Display(const std::wstring& text);
    // A local file's path from a URL (a drop), with the exact bytes of its percent escapes;
    // empty when the URL is not a local file.
    static std::wstring FromUrl(const QUrl& url);
};

} // namespace UI
