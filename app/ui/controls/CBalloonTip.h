#pragma once
#include <string>

class QWidget;

namespace UI {

// A field that failed its check: its whole text selected, the focus on it and a balloon below
// it with a title and a text (the text's leading line break dropped). Where no balloon can be
// shown (the field is not visible), a message box shows the title alone.
class CBalloonTip {
public:
    static void Show(QWidget* field, const std::wstring& title, const std::wstring& text);
    // Focus and select the whole text of field (an edit, an edit-browse field or a combo).
    static void FocusAndSelect(QWidget* field);
};

} // namespace UI
