#pragma once
#include <QString>

class QWidget;

namespace UI {

// One of the program's own texts (StringTable ids) as a QString.
QString Text(unsigned id);

// A balloon tip on field with a title line and a text (the text begins with its own line
// break); a message box with the title alone where a tip cannot be shown. caption: the
// message box's caption.
void ShowBalloon(QWidget* field, const QString& title, const QString& text, const QString& caption);

} // namespace UI
