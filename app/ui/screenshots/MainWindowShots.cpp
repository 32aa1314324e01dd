// The main window (with its buttons at rest and in their pressed, hot and focused looks) and
// the about box. The file names carry the scale when it is not 1: run once more with
// QT_SCALE_FACTOR=1.5 for main-window@1.5x.png.
#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QTemporaryDir>

#include "app/core/CCoreImpl.h"
#include "app/ui/IExtractionStarter.h"
#include "app/ui/main/CAboutDialog.h"
#include "app/ui/main/CMainButtonsView.h"
#include "app/ui/main/CMainWindow.h"
#include "app/ui/screenshots/ScreenshotRegistry.h"

namespace {

class CIdleStarter : public UI::IExtractionStarter {
public:
    void ExtractFile(QWidget*, const std::wstring&) override {}
    void RunWizard(QWidget*) override {}
    bool IsBusy() const override { return false; }
    void CancelAndWait() override {}
};

QString Suffix(const QWidget& widget) {
    const qreal ratio = widget.devicePixelRatioF();
    return ratio == 1.0 ? QString() : QStringLiteral("@%1x").arg(ratio);
}

void RenderMainWindow(const QString& folder) {
    QTemporaryDir home;
    VRAX::PortableTivorn::CCorePaths paths;
    paths.settingFile = QDir(home.path()).filePath(QStringLiteral("vraxtv.dat")).toStdWString();
    paths.thisPcKeyFile = QDir(home.path()).filePath(QStringLiteral("key.dat")).toStdWString();
    paths.userKeyIdFile = QDir(home.path()).filePath(QStringLiteral("id")).toStdWString();
    utility::CObjectRelease<VRAX::PortableTivorn::CCoreImpl*> core(
        VRAX::PortableTivorn::CCoreImpl::Create(paths));
    CIdleStarter starter;

    UI::CMainWindow window(*core.Get(), starter);
    UI::Screenshots::Save(window, folder, QStringLiteral("main-window") + Suffix(window));

    // Pressed, hot and focused, left to right.
    UI::CMainButtonsView& view = *window.View();
    window.activateWindow();
    view.ExtractButton()->setDown(true);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(view.SettingsButton(), &enter);
    view.AboutButton()->setFocus(Qt::TabFocusReason);
    UI::Screenshots::Save(window, folder, QStringLiteral("main-window-looks") + Suffix(window));
}

void RenderAboutBox(const QString& folder) {
    UI::CAboutDialog about;
    UI::Screenshots::Save(about, folder, QStringLiteral("about-box") + Suffix(about));
}

const bool registered = UI::Screenshots::Register("main-window", RenderMainWindow) &&
                        UI::Screenshots::Register("about-box", RenderAboutBox);

} // namespace
