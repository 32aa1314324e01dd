#pragma once
#include <QWidget>

namespace VRAX::PortableTivorn {
class ICore;
}

namespace UI {

class CMainButtonsView;
class IExtractionStarter;

// The program's window when no file is named on the command line: a fixed-size black window
// with the three buttons of the top menu, centred on the screen. Closing it while an extraction
// runs cancels the extraction and waits for its worker first.
class CMainWindow : public QWidget {
    Q_OBJECT

public:
    CMainWindow(VRAX::PortableTivorn::ICore& core, IExtractionStarter& starter,
                QWidget* parent = nullptr);

    // Brings the window to the front (restored when minimised) and activates it: another start
    // of the program asks for this.
    void Activate();

    CMainButtonsView* View() const { return m_view; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    IExtractionStarter& m_starter;
    CMainButtonsView* m_view = nullptr;
};

} // namespace UI
