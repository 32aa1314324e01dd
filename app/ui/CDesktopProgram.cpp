#include "app/ui/CDesktopProgram.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

#include "app/desktop/CDesktopApp.h"
#include "app/launch/CProgramFolderTrust.h"
#include "app/ui/CExtractionStarter.h"
#include "app/ui/CMessageBox.h"
#include "app/ui/CUSBChangeForwarder.h"
#include "app/ui/dialogs/CDesktopExtractDialogs.h"
#include "app/ui/launch/CSingleInstance.h"
#include "app/ui/main/CMainWindow.h"
#include "library/utility/StringConvert.h"

namespace UI {

using namespace VRAX::PortableTivorn;

namespace {

// Closing the main window while an extraction runs cancels it and waits for its worker.
class CCloseGuard : public QObject {
public:
    explicit CCloseGuard(IExtractionStarter& starter) : m_starter(starter) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && m_starter.IsBusy()) {
            m_starter.CancelAndWait();
        }
        return false;
    }

private:
    IExtractionStarter& m_starter;
};

// Libraries and plugins come from the program's folder (portable use): one that others may
// change runs their code as this user. Said once at start, before anything is loaded from
// the settings; the program goes on, since the code ran already when this can be seen.
void WarnIfOthersMayChange(const std::wstring& programFolder) {
    if (programFolder.empty()) {
        return;
    }
    const std::vector<std::string> open =
        VRAX::Launch::CProgramFolderTrust::OpenToOthers(VRAXLibV3::utility::ToUtf8(programFolder));
    if (open.empty()) {
        return;
    }
    // The paths go in as they are; the message box writes out bytes that are not UTF-8.
    std::wstring names;
    for (const std::string& path : open) {
        names += (names.empty() ? L"" : L"\n") + VRAXLibV3::utility::FromUtf8(path);
    }
    const QString text = QCoreApplication::translate(
        "UI::CDesktopProgram",
        "このプログラムのフォルダーは、ほかのユーザーも書き換えられます:\n%1\n\n"
        "このフォルダーのライブラリやプラグインは、プログラムを起動したユーザーの権限で"
        "動きます。書き込みを所有者だけに許してください (chmod go-w)。");
    std::wstring message = text.toStdWString();
    if (const std::size_t at = message.find(L"%1"); at != std::wstring::npos) {
        message.replace(at, 2, names);
    }
    CMessageBox::Warning(nullptr, message);
}

} // namespace

CCorePaths CDesktopProgram::CorePaths() {
    return CCorePaths::FromEnvironment();
}

int CDesktopProgram::Run(const std::vector<std::wstring>& arguments, const CCorePaths& paths) {
    WarnIfOthersMayChange(paths.programFolder);
    // Windows of the start-up have the desktop as owner.
    CDesktopExtractDialogs dialogs(nullptr);
    CDesktopApp app(CExtractFrontEnd(dialogs), dialogs);
    if (!app.CreateCore(paths) || !app.InitializeCore()) {
        return 1;
    }
    CVRAXPortableTivornCommandLineData data;
    if (!app.ProcessCommandLine(arguments, data)) {
        return 1;
    }
    if (data.mode == CVRAXPortableTivornCommandLineData::MODE_EXTRACT) {
        // The USB watcher first, so that a memory plugged in while a dialog waits unlocks; then
        // each file on its own, however the one before ended; then the program ends.
        app.StartUSBEnumerator();
        CUSBChangeForwarder usb(app.GetCore()->GetUSBEnumerator(), [&dialogs] { return &dialogs; });
        app.Extract(data.Request());
        return 0;
    }
    // One copy per session and program folder: a second one brings this one to the front.
    CSingleInstance instance(*app.GetCore());
    switch (instance.Start()) {
    case CSingleInstance::INSTANCE_ACTIVATED:
        return 0;
    case CSingleInstance::INSTANCE_LOCKED_ELSEWHERE:
        CSingleInstance::ReportLockedElsewhere();
        return 1;
    case CSingleInstance::INSTANCE_RUN:
        break;
    }
    app.StartUSBEnumerator();
    CExtractionStarter starter(*app.GetCore());
    CUSBChangeForwarder usb(app.GetCore()->GetUSBEnumerator(),
                            [&starter] { return starter.Dialogs(); });
    CMainWindow window(*app.GetCore(), starter);
    CCloseGuard guard(starter);
    window.installEventFilter(&guard);
    window.show();
    if (const QScreen* screen = window.screen()) {
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
    window.Activate();
    QObject::connect(&instance, &CSingleInstance::activationRequested, &window,
                     [&window](const QString& token) {
                         CSingleInstance::UseActivationToken(token);
                         window.Activate();
                     });
    const int status = QApplication::exec();
    instance.Stop();
    return status;
}

} // namespace UI
