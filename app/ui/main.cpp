// Entry point of the desktop program.
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>

#include "app/ui/CApplicationLook.h"
#include "app/ui/CDesktopProgram.h"
#include "app/ui/CInputMethodChoice.h"
#include "app/utility/StringTable.h"
#include "library/utility/StringConvert.h"

int main(int argc, char* argv[]) {
    // Runs before the QApplication is built, so whatever it sets is already in place when Qt
    // starts.
    UI::CInputMethodChoice::AvoidSeatlessWayland();
    QApplication application(argc, argv);
    // Applied once the application object exists, before any window is made.
    UI::CApplicationLook::Apply(application);
    // Qt has taken its own options out of argv; the rest is the program's command line, taken
    // byte for byte (QApplication::arguments() would turn bytes that are not UTF-8 into U+FFFD).
    std::vector<std::wstring> arguments;
    // Index 0 is the program's name and is skipped.
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(VRAXLibV3::utility::FromUtf8(argv[i]));
    }
    // Help and version are recognised only as the sole argument; alongside other arguments they
    // reach CDesktopProgram::Run like any other argument.
    if (arguments.size() == 1 && arguments[0] == L"--help") {
        std::fputs("usage: tivorn [-d] [-o DIR | -os] [FILE.qbox...]\n"
                   "Without files the main window opens; with files each is extracted with the\n"
                   "dialogs and the program ends. -o DIR extracts into DIR, -os asks for the\n"
                   "output folder each time, -d alone extracts nothing.\n"
                   "\n"
                   "Portable folder: tivorn loads its libraries (lib/) and Qt plugins (plugins/)\n"
                   "from its own folder, so whoever may write that folder runs code as every\n"
                   "user who starts it. Keep the folder, lib/ and plugins/ writable by their\n"
                   "owner alone (on a network share: read-only for the others); tivorn warns\n"
                   "at start when others may change them.\n",
                   stdout);
        // Prints to stdout and exits with 0 without opening any window.
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == L"--version") {
        // The title comes from the string table as a wide string, so it is turned into UTF-8 for
        // printf.
        std::printf("tivorn %s (%s)\n", TIVORN_VERSION,
                    QString::fromStdWString(
                        VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_APP_TITLE))
                        .toUtf8()
                        .constData());
        return 0;
    }
    // Run's return value becomes the process exit status.
    return UI::CDesktopProgram::Run(arguments, UI::CDesktopProgram::CorePaths());
}
