#pragma once
#include <memory>
#include <string>

#include <QMessageBox>

#include "app/ui/CHostText.h"

class QWidget;

namespace UI {

// The program's message boxes: the application title as caption (or the one given), the icon
// the message needs, and at least as wide as the caption needs in a window manager's title bar.
class CMessageBox {
public:
    static void Error(QWidget* parent, const std::wstring& text, const std::wstring& caption = {});
    static void Information(QWidget* parent, const std::wstring& text,
                            const std::wstring& caption = {});
    // OK with the warning icon: something the user should put right, the program goes on.
    static void Warning(QWidget* parent, const std::wstring& text);
    // Yes/No with the warning icon and No as the default; true for Yes. Closing it means No.
    static bool Question(QWidget* parent, const std::wstring& text);

    enum KIND { KIND_ERROR, KIND_INFORMATION, KIND_WARNING, KIND_QUESTION };
    // The box as the functions above show it, not yet shown.
    static std::unique_ptr<QMessageBox> Create(QWidget* parent, KIND kind, const std::wstring& text,
                                               const std::wstring& caption = {});
    // The width a window needs for its caption to show whole in a title bar: the caption's
    // text plus the window manager's icon and buttons.
    static int CaptionWidth(const QWidget& window);

    // The title every window shows.
    static QString Title();
    // A message may name a path: its bytes that are not UTF-8 are written out.
    static QString Text(const std::wstring& text) { return CHostText::Display(text); }
};

} // namespace UI
