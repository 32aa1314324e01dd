#include "app/ui/CApplicationLook.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QStringList>

#include "app/ui/CTranslations.h"
#include "app/utility/CLanguage.h"

namespace UI {

namespace {

// Japanese UI families in order of preference; fonts-vlgothic is the one the scripts install.
const QStringList kFamilies = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic"),
                               QStringLiteral("IPAGothic"),        QStringLiteral("VL PGothic"),
                               QStringLiteral("VL Gothic"),        QStringLiteral("TakaoPGothic")};

} // namespace

bool CApplicationLook::Apply(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("tivorn"));
    QApplication::setApplicationDisplayName(QString());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tivorn.svg")));

    // Our texts in the language the environment asks for; Qt's own in Japanese or English.
    const VRAX::PortableTivorn::LANGUAGE language = VRAX::PortableTivorn::CLanguage::Current();
    CTranslations::Install(application, language);
    // English in the desktop's own font, as other English programs: the Latin letters of the
    // Japanese faces reach below the line height they declare, and labels cut off the tails
    // of g, p and y.
    if (language != VRAX::PortableTivorn::LANGUAGE_JAPANESE) {
        return false;
    }

    const QStringList installed = QFontDatabase::families();
    for (const QString& family : kFamilies) {
        if (installed.contains(family)) {
            QFont font(family);
            font.setPointSize(9);
            font.setWeight(QFont::Normal);
            QApplication::setFont(font);
            return true;
        }
    }
    return false;
}

} // namespace UI
