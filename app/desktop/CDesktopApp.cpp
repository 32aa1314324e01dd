#include "app/desktop/CDesktopApp.h"

#include <cstdint>
#include <optional>

#include "app/desktop/CVRAXPortableTivornCommandLineParser.h"
#include "app/stl/CError.h"
#include "app/stl/CoreHolder.h"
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

} // namespace

bool CDesktopApp::ProcessCommandLine(const std::vector<std::wstring>& arguments,
                                     CVRAXPortableTivornCommandLineData& data) {
    CVRAXPortableTivornCommandLineParser parser(data, &CheckArchiveFile);
    parser.Parse(arguments);
    if (parser.HasError()) {
        FrontEnd().questions.ShowMessage(EXTRACT_MESSAGE_ERROR, parser.GetErrorText());
        return false;
    }
    return true;
}

} // namespace VRAX::PortableTivorn
