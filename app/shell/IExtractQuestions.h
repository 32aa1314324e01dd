#pragma once
#include <string>
#include <vector>

#include "app/keys/CDeviceKey.h"
#include "app/shell/ExtractFrontEndTypes.h"

namespace VRAX::PortableTivorn {

class CExtractInputCheck;

// What one extraction asks of the user, and what it tells them. Each Run… question stays
// open until its check accepts the input or the user cancels (false); the desktop keeps its
// window open, a prompt asks again.
class IExtractQuestions {
public:
    virtual ~IExtractQuestions() = default;

    // The four-page wizard (file, secret, options, output folder) over the driver's steps;
    // true for Finish. A front end without a wizard answers false.
    virtual bool RunWizard(CExtractInputCheck& steps) = 0;
    // Which container to open.
    virtual bool RunSelectFile(const CSelectFileCheck& check) = 0;
    // Password and/or key file, for the container the question describes; tryCertificates
    // tries the certificates again when a USB memory comes while it waits.
    virtual bool RunPassword(const CPasswordQuestion& question,
                             const std::function<bool()>& tryCertificates,
                             const CPasswordCheck& check) = 0;
    // The PIN of one of keys (only those that fit and need one).
    virtual bool RunPin(const std::vector<const CDeviceKey*>& keys, const CPinCheck& check) = 0;
    // The output folder; blank means the desktop. folder receives the accepted text.
    virtual bool RunOutputFolder(const COutputFolderCheck& check, std::wstring& folder) = 0;
    // The engine's question about an existing file.
    virtual EXTRACT_OVERWRITE_ANSWER AskOverwrite(const CExtractOverwriteQuestion& question) = 0;

    virtual void ShowMessage(EXTRACT_MESSAGE_KIND kind, const std::wstring& text) = 0;
    // A field's check failed: title and text (the text begins with a line break). The default
    // shows both as one information message.
    virtual void ShowFieldError(EXTRACT_FIELD, const std::wstring& title,
                                const std::wstring& text) {
        ShowMessage(EXTRACT_MESSAGE_INFORMATION, title + text);
    }
    // After a message about a field: the field gets the focus with its text selected.
    virtual void FocusField(EXTRACT_FIELD) {}
};

} // namespace VRAX::PortableTivorn
