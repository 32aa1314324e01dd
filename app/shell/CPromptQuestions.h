#pragma once
#include <string>
#include <vector>

#include "app/shell/IExtractQuestions.h"

namespace VRAX::PortableTivorn {

// The questions of a front end that asks one answer at a time (a terminal, a test script): each
// Run… question asks, runs the driver's check and asks again until the check accepts or the
// user cancels.
class CPromptQuestions : public IExtractQuestions {
public:
    bool RunWizard(CExtractInputCheck&) override { return false; }
    bool RunSelectFile(const CSelectFileCheck& check) override;
    bool RunPassword(const CPasswordQuestion& question,
                     const std::function<bool()>& tryCertificates,
                     const CPasswordCheck& check) override;
    bool RunPin(const std::vector<const CDeviceKey*>& keys, const CPinCheck& check) override;
    bool RunOutputFolder(const COutputFolderCheck& check, std::wstring& folder) override;

protected:
    // One answer each; false means Cancel.
    virtual bool SelectFile(std::wstring& path) = 0;
    virtual bool AskPassword(const CPasswordQuestion& question, CExtractPasswordInput& input) = 0;
    virtual bool AskPin(const std::vector<const CDeviceKey*>& keys, std::size_t& chosen,
                        CStringEncryptBuffer& pin) = 0;
    virtual bool AskOutputFolder(std::wstring& folder) = 0;
    // Polled before each password question: true stops asking.
    virtual bool StopAsking() { return false; }
};

} // namespace VRAX::PortableTivorn
