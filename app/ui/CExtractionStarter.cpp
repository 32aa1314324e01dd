#include "app/ui/CExtractionStarter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QWidget>

#include "app/shell/CExtractJob.h"
#include "app/ui/dialogs/CDesktopExtractDialogs.h"

namespace UI {

using namespace VRAX::PortableTivorn;

void CExtractionStarter::ExtractFile(QWidget* parent, const std::wstring& path) {
    CExtractRequest request;
    request.named = EXTRACT_NAMED_WINDOW;
    request.containers.push_back(path);
    Run(parent, request);
}

void CExtractionStarter::RunWizard(QWidget* parent) {
    CExtractRequest request;
    request.named = EXTRACT_NAMED_WINDOW; // no container: the wizard chooses one
    Run(parent, request);
}

void CExtractionStarter::Run(QWidget* parent, const CExtractRequest& request) {
    if (m_dialogs != nullptr) {
        return; // one extraction at a time
    }
    // The same job as the command line's, with the settings as they are now.
    CDesktopExtractDialogs dialogs(parent);
    m_dialogs = &dialogs;
    const CExtractFrontEnd frontEnd(dialogs);
    CExtractJob(m_core, frontEnd, m_tick).Run(request);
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
