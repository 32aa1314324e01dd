#pragma once
#include <QWidget>

#include "app/settings/ISettingListener.h"
#include "app/ui/controls/CFlatButton.h"
#include "app/ui/controls/TDropFilesCallBack.h"
#include "app/ui/controls/TFixButtonFocus.h"

namespace VRAX::PortableTivorn {
class ICore;
}

namespace UI {

class IExtractionStarter;

// The main window's content: three large flat buttons side by side on black, "復号化" (the
// wizard; files dropped on it are extracted), "設定" (the settings) and "バージョン情報" (the
// about box). Sizes follow the screen: buttons 100 x 100 at 96 DPI, margins and gaps in dialog
// units of the window's font. The arrow keys move the focus between the buttons without
// wrapping. The buttons take the new colour as soon as settings are saved (OK or 適用).
class CMainButtonsView : public QWidget, private VRAX::PortableTivorn::ISettingListener {
    Q_OBJECT

public:
    using CMenuButton = TFixButtonFocus<CFlatButton>;
    using CDropMenuButton = TDropFilesCallBack<TFixButtonFocus<CFlatButton>>;

    CMainButtonsView(VRAX::PortableTivorn::ICore& core, IExtractionStarter& starter,
                     QWidget* parent = nullptr);
    ~CMainButtonsView() override;

    CDropMenuButton* ExtractButton() const { return m_extract; }
    CMenuButton* SettingsButton() const { return m_settings; }
    CMenuButton* AboutButton() const { return m_about; }

    // Re-reads the button colour from the settings and repaints the three buttons.
    void ApplyColor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnApply() override;
    void Layout();
    // The arrow-key rule for a key pressed on focused (a button or the view); true when key
    // was an arrow (it is then used up).
    bool MoveFocus(int key, QWidget* focused);
    void OnExtract();
    void OnSettings();
    void OnAbout();
    void OnDropped(const QStringList& paths);

    VRAX::PortableTivorn::ICore& m_core;
    IExtractionStarter& m_starter;
    CDropMenuButton* m_extract = nullptr;
    CMenuButton* m_settings = nullptr;
    CMenuButton* m_about = nullptr;
};

} // namespace UI
