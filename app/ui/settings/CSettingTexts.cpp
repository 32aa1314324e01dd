/*
 * Thin bridges from Qt strings to the program's wide-string helpers: texts are fetched from the
 * string table and balloon arguments passed on.
 */
#include "app/ui/settings/CSettingTexts.h"

#include "app/ui/controls/CBalloonTip.h"

#include "app/utility/StringTable.h"

namespace UI {

QString Text(unsigned id) {
    // The table's wide string becomes a QString.
    return QString::fromStdWString(VRAX::PortableTivorn::LoadString(id));
}

void ShowBalloon(QWidget* field, const QString& title, const QString& text,
                 const QString& caption) {
    CBalloonTip::Show(field, title.toStdWString(), text.toStdWString(), caption.toStdWString());
}

} // namespace UI
