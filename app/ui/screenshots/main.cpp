// Renders every window of the desktop program to PNG files, for review and for docs/.
// Usage: tivorn-screenshots FOLDER [NAME...]  (names select renderers; none means all)
#include <cstdio>
#include <set>
#include <string>

#include <QApplication>
#include <QDir>

#include "app/ui/CApplicationLook.h"
#include "app/ui/screenshots/ScreenshotRegistry.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    UI::CApplicationLook::Apply(application);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: tivorn-screenshots FOLDER [NAME...]\n");
        return 2;
    }
    const QString folder = args.at(1);
    QDir().mkpath(folder);
    std::set<std::string> wanted;
    for (qsizetype i = 2; i < args.size(); ++i)
        wanted.insert(args.at(i).toStdString());
    for (const auto& entry : UI::Screenshots::Entries()) {
        if (!wanted.empty() && !wanted.count(entry.name))
            continue;
        entry.render(folder);
        std::printf("%s\n", entry.name.c_str());
    }
    return 0;
}
