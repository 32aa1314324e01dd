#include "app/ui/CApplicationLook.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>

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

    // Qt's standard buttons, wizard buttons and file dialogs in Japanese.
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;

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
