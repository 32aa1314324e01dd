#pragma once
#include <QDialog>

#include "app/core/ICore.h"
#include "app/settings/CSetting.h"

class QPushButton;
class QTabWidget;
class CSettingPortableTivornPropertySheetPasswordPage;
class CSettingPortableTivornPropertySheetExtractPage;

// The settings sheet: pages "全般" and "復号化" over a working copy of the core's settings, with
// OK, キャンセル and 適用. 適用 is enabled only while a page differs from the stored settings.
// OK and 適用 validate the pages, save through the core (whose listeners then hear of it) and
// report a failed save; only a saved copy changes the core's settings.
class CSettingPortableTivornPropertySheet : public QDialog {
    Q_OBJECT
public:
    explicit CSettingPortableTivornPropertySheet(VRAX::PortableTivorn::ICore& core,
                                                 QWidget* parent = nullptr);

    VRAX::PortableTivorn::ICore& Core() const { return m_core; }
    VRAX::PortableTivorn::CSetting& Working() { return m_working; }
    // The settings as saved, which the pages compare against.
    const VRAX::PortableTivorn::CSetting& Stored() const { return m_core.GetSetting(); }

    CSettingPortableTivornPropertySheetPasswordPage* PasswordPage() const { return m_general; }
    CSettingPortableTivornPropertySheetExtractPage* ExtractPage() const { return m_extract; }
    QTabWidget* Tabs() const { return m_tabs; }
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* ApplyButton() const { return m_apply; }

    // True once a save went through while the sheet was open.
    bool WasSaved() const { return m_saved; }

    // A page changed: re-evaluates 適用.
    void OnPageChanged();
    // Shows the page that holds widget.
    void ShowPageOf(QWidget* widget);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // page inside a frameless scroll area, the tab's widget.
    static QWidget* Scrolled(QWidget* page);
    // Validates and copies every page into the working copy, then saves. False when a page
    // refused or the save failed (reported).
    bool Apply();

    VRAX::PortableTivorn::ICore& m_core;
    VRAX::PortableTivorn::CSetting m_working;
    QTabWidget* m_tabs;
    CSettingPortableTivornPropertySheetPasswordPage* m_general;
    CSettingPortableTivornPropertySheetExtractPage* m_extract;
    QPushButton* m_ok;
    QPushButton* m_apply;
    bool m_saved = false;
};
