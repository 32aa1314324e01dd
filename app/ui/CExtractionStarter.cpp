#include "app/ui/CExtractionStarter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

#include "app/shell/CVRAXPortableTivornExtractManager.h"
#include "app/ui/dialogs/CDesktopExtractDialogs.h"

namespace UI {

using namespace VRAX::PortableTivorn;

void CExtractionStarter::ExtractFile(QWidget* parent, const std::wstring& path) {
    Run(parent, path, 0);
}

void CExtractionStarter::RunWizard(QWidget* parent) {
    Run(parent, {}, 1);
}

void CExtractionStarter::Run(QWidget* parent, const std::wstring& path, int wizard) {
    if (m_dialogs != nullptr) {
        return; // one extraction at a time
    }
    // The driver reads the settings and never changes them; they are taken as they are now.
    VRAX::CExtractSetting settings = m_core.GetSetting().extract;
    CDesktopExtractDialogs dialogs(parent);
    m_dialogs = &dialogs;
    try {
        CVRAXPortableTivornExtractManager manager(&settings, &m_core, path,
                                                  CExtractFrontEnd(dialogs), wizard);
        manager.SetProgressTick(m_tick);
        manager.Run();
    } catch (...) {
        // The driver ends quietly on anything it did not report itself.
    }
    m_dialogs = nullptr;
}

void CExtractionStarter::CancelAndWait() {
    if (m_dialogs == nullptr) {
        return;
    }
    m_dialogs->CancelEverything();
    // The extraction's windows run their own event loops beneath this call: keep events
    // flowing until every one of them has closed, the progress window last, when its worker
    // has ended. The driver then unwinds without asking or showing anything more.
    while (m_dialogs != nullptr && m_dialogs->HasVisibleWindow()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
}

} // namespace UI
