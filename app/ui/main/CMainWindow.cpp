#include "app/ui/main/CMainWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPalette>
#include <QScreen>

#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/ui/IExtractionStarter.h"
#include "app/ui/main/CMainButtonsView.h"

namespace UI {

CMainWindow::CMainWindow(VRAX::PortableTivorn::ICore& core, IExtractionStarter& starter,
                         QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_starter(starter) {
    setWindowTitle(
        QString::fromStdWString(VRAX::PortableTivorn::CVRAXPortableTivornUIUtility::GetTitle()));
    setWindowIcon(QIcon(QStringLiteral(":/icons/tivorn.svg")));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    m_view = new CMainButtonsView(core, starter, this);
    m_view->move(0, 0);
    setFixedSize(m_view->size());
    // The view holds the focus at first: no button shows a focus frame until the keyboard
    // is used.
    setFocusProxy(m_view);
    m_view->setFocus(Qt::OtherFocusReason);

    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void CMainWindow::Activate() {
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

void CMainWindow::closeEvent(QCloseEvent* event) {
    if (m_starter.IsBusy())
        m_starter.CancelAndWait();
    event->accept();
}

} // namespace UI
