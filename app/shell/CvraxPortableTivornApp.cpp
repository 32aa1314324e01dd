#include "app/shell/CvraxPortableTivornApp.h"

#include <cwchar>

#include "app/core/SettingStartUp.h"
#include "app/settings/CException.h"
#include "app/shell/CExtractJob.h"
#include "app/stl/CError.h"
#include "app/utility/StringTable.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

namespace {

std::wstring InitFailedText(std::uint32_t code) {
    const std::wstring format = LoadString(IDS_INIT_FAILED);
    wchar_t text[256];
    std::swprintf(text, 256, format.c_str(), code);
    return text;
}

} // namespace

CvraxPortableTivornApp::CvraxPortableTivornApp(const CExtractFrontEnd& frontEnd,
                                               ISettingDiscardQuestion& discardQuestion)
    : m_frontEnd(frontEnd), m_discardQuestion(discardQuestion) {}

CvraxPortableTivornApp::~CvraxPortableTivornApp() {
    ExitInstance();
}

bool CvraxPortableTivornApp::CreateCore(const CCorePaths& paths) {
    try {
        m_core.Reset(CCoreImpl::Create(paths));
    } catch (...) {
        m_core.Reset();
    }
    return static_cast<bool>(m_core);
}

bool CvraxPortableTivornApp::InitializeCore() {
    try {
        m_core->Initialize();
    } catch (const CException& e) {
        m_frontEnd.questions.ShowMessage(EXTRACT_MESSAGE_ERROR, InitFailedText(e.GetCode()));
        return false;
    } catch (...) {
        m_frontEnd.questions.ShowMessage(EXTRACT_MESSAGE_ERROR, InitFailedText(0xFFFFFFFFu));
        return false;
    }
    return LoadSettingOnStartUp(*m_core.Get(), m_discardQuestion);
}

bool CvraxPortableTivornApp::StartUSBEnumerator() {
    return m_core && m_core->GetUSBEnumerator()->Start();
}

void CvraxPortableTivornApp::StartUSBEnumeratorOnFirstUse() {
    if (m_core) {
        m_core->GetUSBEnumerator()->StartOnFirstUse();
    }
}

std::vector<CvraxPortableTivornApp::EXTRACT_RESULT>
CvraxPortableTivornApp::Extract(const CExtractRequest& request) {
    return CExtractJob(*m_core.Get(), m_frontEnd, m_tick).Run(request);
}

CvraxPortableTivornApp::EXTRACT_RESULT
CvraxPortableTivornApp::ExtractContainer(const CExtractRequest& request,
                                         const std::wstring& named) {
    return CExtractJob(*m_core.Get(), m_frontEnd, m_tick).RunContainer(request, named);
}

void CvraxPortableTivornApp::ExitInstance() {
    if (m_core) {
        try {
            m_core->Terminate();
        } catch (...) {
        }
        m_core.Reset();
    }
}

} // namespace VRAX::PortableTivorn
