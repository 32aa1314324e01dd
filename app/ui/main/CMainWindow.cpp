/*
 * Builds the main window, a fixed 340 x 114 window whose palette's Window colour is black and
 * filled behind its children, titled like the message boxes; Activate brings it forward.
 */
#include "app/ui/main/CMainWindow.h"

#include <QPalette>

#include "app/ui/CMessageBox.h"

namespace UI {

CMainWindow::CMainWindow(VRAX::PortableTivorn::ICore& core, IExtractionStarter& starter,
                         QWidget* parent)
    : QWidget(parent), m_core(core), m_starter(starter) {
    setWindowTitle(CMessageBox::Title());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);
    setAutoFillBackground(true);
    setFixedSize(340, 114);
}

// Show, then raise and activate, so a hidden or covered window ends up visible, on top and with
// the input focus.
void CMainWindow::Activate() {
    show();
    raise();
    activateWindow();
}

} // namespace UI
