/*
 * Shows the main window's black band of three flat buttons (extract, settings, version
 * information) at fixed positions and sends their clicks to the extraction starter, the settings
 * sheet and the about dialog. An event filter on the buttons takes the arrow keys, so Left and
 * Right step between the buttons without wrapping. The view registers with the core as a setting
 * listener in its constructor and unregisters in its destructor, and each OnApply repaints the
 * buttons in the configured colour. A file dropped on the extract button is handed to the starter
 * on a later turn of the event loop.
 */
#include "app/ui/main/CMainButtonsView.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPalette>

#include "app/core/ICore.h"
#include "app/ui/CHostText.h"
#include "app/ui/IExtractionStarter.h"
#include "app/ui/controls/CDPI.h"
#include "app/ui/controls/CDialogUnits.h"
#include "app/ui/controls/CTopMenuColorRule.h"
#include "app/ui/main/CAboutDialog.h"
#include "app/ui/settings/CSettingsLauncher.h"
#include "app/utility/StringTable.h"

namespace UI {

namespace {

// Scaled by CDPI for the widget, both across and down.
constexpr int BUTTON_SIZE = 100; // pixels at 96 DPI
constexpr int GAP_UNITS = 4;     // dialog units between the buttons
constexpr int MARGIN_UNITS = 7;  // dialog units around them

bool IsArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

CMainButtonsView::CMainButtonsView(VRAX::PortableTivorn::ICore& core, IExtractionStarter& starter,
                                   QWidget* parent)
    : QWidget(parent), m_core(core), m_starter(starter) {
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // Reached by code and by click only; Tab goes round the three buttons.
    setFocusPolicy(Qt::ClickFocus);

    m_extract = new CDropMenuButton(this);
    m_extract->setObjectName(QStringLiteral("extractButton"));
    m_extract->setText(QString::fromStdWString(
        VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_WIZARD_CAPTION)));
    m_extract->SetImage(QIcon(QStringLiteral(":/images/extract.svg")));
    m_settings = new CMenuButton(this);
    m_settings->setObjectName(QStringLiteral("settingsButton"));
    m_settings->setText(QString::fromStdWString(
        VRAX::PortableTivorn::LoadString(VRAX::PortableTivorn::IDS_SETTINGS_CAPTION)));
    m_settings->SetImage(QIcon(QStringLiteral(":/images/settings.svg")));
    m_about = new CMenuButton(this);
    m_about->setObjectName(QStringLiteral("aboutButton"));
    m_about->setText(CAboutDialog::tr("バージョン情報"));
    m_about->SetImage(QIcon(QStringLiteral(":/images/about.svg")));
    setTabOrder(m_extract, m_settings);
    setTabOrder(m_settings, m_about);

    for (CFlatButton* button :
         {static_cast<CFlatButton*>(m_extract), static_cast<CFlatButton*>(m_settings),
          static_cast<CFlatButton*>(m_about)})
        button->installEventFilter(this);

    connect(m_extract, &QAbstractButton::clicked, this, &CMainButtonsView::OnExtract);
    connect(m_settings, &QAbstractButton::clicked, this, &CMainButtonsView::OnSettings);
    connect(m_about, &QAbstractButton::clicked, this, &CMainButtonsView::OnAbout);
    m_extract->SetDropCallback([this](const QStringList& paths) { OnDropped(paths); });

    Layout();
    ApplyColor();
    m_core.AddSettingListener(this);
}

CMainButtonsView::~CMainButtonsView() {
    m_core.RemoveSettingListener(this);
}

void CMainButtonsView::OnApply() {
    ApplyColor();
}

void CMainButtonsView::Layout() {
    const Graphic::DPI::CDPI dpi(this);
    const CDialogUnits units(font());
    // The buttons sit in one row at x = margin, margin + w + gap and margin + 2w + 2gap. For
    // example, if w is 100 and gap and margin come to 6 and 11 pixels, the view is 11 + 300 + 12 +
    // 11 = 334 wide and 100 + 22 = 122 high, and that size is fixed.
    const int w = dpi.ScaleX(BUTTON_SIZE);
    const int h = dpi.ScaleY(BUTTON_SIZE);
    const int gap = units.ToPixelsX(GAP_UNITS);
    const int marginX = units.ToPixelsX(MARGIN_UNITS);
    const int marginY = units.ToPixelsY(MARGIN_UNITS);
    m_extract->setGeometry(marginX, marginY, w, h);
    m_settings->setGeometry(marginX + w + gap, marginY, w, h);
    m_about->setGeometry(marginX + 2 * w + 2 * gap, marginY, w, h);
    setFixedSize(marginX + 3 * w + 2 * gap + marginX, h + 2 * marginY);
}

void CMainButtonsView::ApplyColor() {
    // One colour from the settings is applied to all three buttons, and update repaints each one.
    const std::uint32_t color = m_core.GetSetting().color.mainButton;
    for (CFlatButton* button :
         {static_cast<CFlatButton*>(m_extract), static_cast<CFlatButton*>(m_settings),
          static_cast<CFlatButton*>(m_about)}) {
        CTopMenuColorRule::Apply(*button, color);
        button->update();
    }
}

bool CMainButtonsView::MoveFocus(int key, QWidget* focused) {
    if (!IsArrow(key))
        return false;
    QWidget* const order[] = {m_extract, m_settings, m_about};
    // With no focus, or with the view itself focused, any arrow puts the focus on the extract
    // button.
    if (!focused || focused == this) {
        m_extract->setFocus(Qt::TabFocusReason);
        return true;
    }
    int index = -1;
    for (int i = 0; i < 3; ++i)
        if (order[i] == focused)
            index = i;
    // Arrows aimed at another widget are still consumed but move nothing.
    if (index < 0)
        return true;
    // Left at the first button and Right at the last do nothing, and Up and Down are consumed
    // without moving the focus. For example, Left on settings (index 1) focuses extract (index 0).
    if (key == Qt::Key_Left && index > 0)
        order[index - 1]->setFocus(Qt::BacktabFocusReason);
    else if (key == Qt::Key_Right && index < 2)
        order[index + 1]->setFocus(Qt::TabFocusReason);
    return true;
}

bool CMainButtonsView::eventFilter(QObject* watched, QEvent* event) {
    // Arrow keys on a button are ours before the button's own handling, which would move the
    // focus round the window in both directions.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (MoveFocus(key->key(), qobject_cast<QWidget*>(watched)))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CMainButtonsView::keyPressEvent(QKeyEvent* event) {
    // Reached when the view itself has focus after a click; an arrow then moves the focus onto the
    // buttons.
    if (MoveFocus(event->key(), this))
        return;
    QWidget::keyPressEvent(event);
}

void CMainButtonsView::OnExtract() {
    // A click while an extraction is under way is ignored.
    if (m_starter.IsBusy())
        return;
    m_starter.RunWizard(window());
}

void CMainButtonsView::OnSettings() {
    // A save repaints the buttons through OnApply while the sheet is still open.
    CSettingsLauncher::Open(window(), m_core);
}

void CMainButtonsView::OnAbout() {
    // Modal and on the stack, so the dialog is gone when exec returns.
    CAboutDialog about(window());
    about.exec();
}

void CMainButtonsView::OnDropped(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    // Only the first file is extracted. The extraction runs after the drop has finished, so
    // that the file manager is not kept waiting for it.
    const std::wstring path = CHostText::FromQString(paths.first());
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            // Busy is checked again when the queued call runs, since an extraction may have
            // started after the drop.
            if (!m_starter.IsBusy())
                m_starter.ExtractFile(window(), path);
        },
        Qt::QueuedConnection);
}

} // namespace UI
