#pragma once

#include "app/utility/CLanguage.h"

class QCoreApplication;

namespace UI {

// The language of the desktop program's texts. Japanese is the source of every text: nothing
// of ours is translated then, and Qt's own texts (standard buttons, file dialogs) come from
// Qt's Japanese translation. For English our translation (compiled in) is installed and Qt's
// texts stay in their English source.
class CTranslations {
public:
    // Makes language the program's language: the translators, the texts of the shared table,
    // the default QLocale and the layout direction, so that Qt's own dialogs follow. A later
    // call replaces what an earlier one installed; the application owns the translators.
    static void Install(QCoreApplication& application, VRAX::PortableTivorn::LANGUAGE language);
    // Whether our English translation could be loaded (it is compiled into the program).
    static bool HasEnglish();
};

} // namespace UI
