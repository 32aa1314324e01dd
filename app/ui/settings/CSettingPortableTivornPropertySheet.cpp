/*
 * Hosts the two settings pages in tabs over m_working, a copy of the core's settings taken at
 * construction. The pages compare against the core's stored settings and call OnPageChanged, which
 * enables 適用 only while either page reports a difference. Apply asks each page to Store into the
 * working copy and stops at the first refusal, then hands the copy to the core. OK runs the same
 * Apply and closes only when it succeeded. showEvent sizes the window to its pages, within the
 * screen.
 */
#include "app/ui/settings/CSettingPortableTivornPropertySheet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtMath>

#include "app/ui/CMessageBox.h"
#include "app/ui/controls/CTabFrameStyle.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheetExtractPage.h"
#include "app/ui/settings/CSettingPortableTivornPropertySheetPasswordPage.h"
#include "app/ui/settings/CSettingTexts.h"
#include "app/utility/StringTable.h"

using namespace VRAX::PortableTivorn;

CSettingPortableTivornPropertySheet::CSettingPortableTivornPropertySheet(ICore& core,
                                                                         QWidget* parent)
    : QDialog(parent), m_core(core) {
    setWindowTitle(UI::Text(IDS_SETTINGS_CAPTION));
    // Taken before the pages are built; the pages store into this copy, and it is what
    // ApplySetting receives.
    m_working = core.GetSetting();

    m_tabs = new QTabWidget(this);
    UI::CTabFrameStyle::Apply(m_tabs);
    m_general = new CSettingPortableTivornPropertySheetPasswordPage(*this);
    m_extract = new CSettingPortableTivornPropertySheetExtractPage(*this);
    m_tabs->addTab(Scrolled(m_general), UI::Text(IDS_SETTINGS_PAGE_GENERAL));
    m_tabs->addTab(Scrolled(m_extract), UI::Text(IDS_SETTINGS_PAGE_EXTRACT));

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(UI::Text(IDS_CANCEL), this);
    m_apply = new QPushButton(tr("適用"), this);
    m_ok->setDefault(true);
    m_apply->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    buttons->addWidget(m_apply);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addLayout(buttons);
    // Sets the initial state of 適用. Both pages exist by now, as OnPageChanged reads both.
    OnPageChanged();
}

QWidget* CSettingPortableTivornPropertySheet::Scrolled(QWidget* page) {
    // On a small or strongly scaled screen the page scrolls and the buttons stay in sight.
    auto* area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return area;
}

void CSettingPortableTivornPropertySheet::showEvent(QShowEvent* event) {
    // As large as the pages want, as far as the screen allows (a title bar and a panel left
    // free).
    // A scroll area asks for less than its page needs once the page is large; the difference
    // is added back.
    QSize size = sizeHint();
    // Example: a sizeHint of 400x300, with a page wanting 380x500 inside an area asking 380x200,
    // gives missing 0x300, so size becomes 400x600. Negative parts are clamped to zero, and the
    // largest result over all tabs is kept.
    for (int i = 0; i < m_tabs->count(); ++i) {
        // The cast relies on each tab's widget being a scroll area made by Scrolled.
        const auto* area = static_cast<const QScrollArea*>(m_tabs->widget(i));
        const QSize missing = area->widget()->sizeHint() - area->sizeHint();
        size = size.expandedTo(sizeHint() + missing.expandedTo(QSize(0, 0)));
    }
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        // 80 device pixels expressed in logical pixels: 80 at ratio 1, 40 at ratio 2; qCeil rounds
        // up at fractional ratios.
        const int decoration = qCeil(80 / screen->devicePixelRatio());
        const QSize wanted = size;
        size = size.boundedTo(QSize(available.width(), available.height() - decoration));
        // A page cut short gets a vertical scroll bar: room for it, so that no horizontal one
        // is needed as well.
        if (size.height() < wanted.height()) {
            // Example: on a 1280x500 screen at ratio 1 the height bound is 420, below the wanted
            // 600, so the width grows by the scroll bar extent, still capped at 1280.
            size.setWidth(qMin(available.width(),
                               size.width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent)));
        }
    }
    // Resized before the base class handles the show.
    resize(size);
    QDialog::showEvent(event);
}

void CSettingPortableTivornPropertySheet::OnPageChanged() {
    m_apply->setEnabled(m_general->IsModified() || m_extract->IsModified());
}

void CSettingPortableTivornPropertySheet::ShowPageOf(QWidget* widget) {
    for (int i = 0; i < m_tabs->count(); ++i) {
        // Matches on ancestry because each page sits inside a scroll area, not directly in the tab
        // widget.
        if (m_tabs->widget(i)->isAncestorOf(widget)) {
            m_tabs->setCurrentIndex(i);
        }
    }
}

void CSettingPortableTivornPropertySheet::accept() {
    if (Apply()) {
        QDialog::accept();
    }
}

bool CSettingPortableTivornPropertySheet::Apply() {
    // Short-circuits, so the extract page is not stored when the general page refuses. A refusing
    // page has already shown its own message.
    if (!m_general->Store(m_working) || !m_extract->Store(m_working)) {
        return false;
    }
    try {
        m_core.ApplySetting(m_working);
    } catch (...) {
        UI::CMessageBox::Error(this, LoadString(IDS_SETTINGS_SAVE_FAILED),
                               windowTitle().toStdWString());
        return false;
    }
    m_saved = true;
    // Re-evaluates 適用 against the settings as the core now holds them.
    OnPageChanged();
    return true;
}
