#include "app/ui/CTranslations.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace UI {

using namespace VRAX::PortableTivorn;

namespace {

// Our texts in English, compiled in from translations/tivorn_en.ts.
const QString kEnglish = QStringLiteral(":/translations/tivorn_en.qm");

// The translator an earlier Install put in place; the application owns it.
QPointer<QTranslator>& Installed() {
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

void CTranslations::Install(QCoreApplication& application, LANGUAGE language) {
    CLanguage::SetCurrent(language);
    if (Installed() != nullptr) {
        QCoreApplication::removeTranslator(Installed());
        delete Installed();
    }
    auto* translator = new QTranslator(&application);
    bool loaded = false;
    if (language == LANGUAGE_ENGLISH) {
        loaded = translator->load(kEnglish);
        // English words in the system's number and date conventions where Qt knows them.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::system().territory()));
    } else {
        // Qt's standard buttons, wizard buttons and file dialogs in Japanese.
        loaded = translator->load(QLocale(QLocale::Japanese, QLocale::Japan),
                                  QStringLiteral("qtbase"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    }
    if (loaded) {
        QCoreApplication::installTranslator(translator);
        Installed() = translator;
    } else {
        delete translator;
    }
    // Both languages are written left to right, whatever the system's locale.
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

bool CTranslations::HasEnglish() {
    QTranslator translator;
    return translator.load(kEnglish);
}

} // namespace UI
