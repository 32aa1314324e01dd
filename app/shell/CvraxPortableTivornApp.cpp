#include "app/shell/CvraxPortableTivornApp.h"

#include <cwchar>

#include "app/core/SettingStartUp.h"
#include "app/settings/CException.h"
#include "app/shell/CExtractJob.h"
#include "app/shell/CVRAXPortableTivornCommandLineParser.h"
#include "app/stl/CError.h"
#include "app/utility/StringTable.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

namespace {

// The core's own last error (what a failed file check left behind).
class CCoreLastError : public VRAXLibV3::STL::CObjectHaveLastErrorImpl {
protected:
    VRAXLibV3::VRAX::IObject* LastErrorHandle() const override { return nullptr; }
};

std::optional<CErrorDetail> CheckArchiveFile(const std::wstring& path) {
    VRAXLibV3::VRAX::ICore* core = VRAXLibV3::STL::GetCore();
    const std::uint32_t status =
        core != nullptr ? core->CheckArchiveFile(path.c_str()) : std::uint32_t(VRAXV3_E_FAIL);
    if (status == VRAXV3_OK) {
        return std::nullopt;
    }
    if (auto detail = CVRAXPortableTivornErrorMessageManager::FromError(
            core != nullptr ? CCoreLastError().GetLastError() : VRAXLibV3::STL::CErrorWin())) {
        return detail;
    }
    return CErrorDetail{status, 0, path};
}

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

bool CvraxPortableTivornApp::ProcessCommandLine(const std::vector<std::wstring>& arguments,
                                                CVRAXPortableTivornCommandLineData& data) {
    CVRAXPortableTivornCommandLineParser parser(data, &CheckArchiveFile);
    parser.Parse(arguments);
    if (parser.HasError()) {
        m_frontEnd.questions.ShowMessage(EXTRACT_MESSAGE_ERROR, parser.GetErrorText());
        return false;
    }
    return true;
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
