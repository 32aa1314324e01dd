#include "app/shell/IExtractDialogs.h"

#include "app/shell/CVRAXPortableTivornExtractParam.h"

#include "app/shell/CExtractWorkerSession.h"
#include "app/shell/CFileHashWorkerSession.h"

namespace VRAX::PortableTivorn {

bool IExtractDialogs::RunSelectFile(const CSelectFileCheck& check) {
    for (;;) {
        std::wstring path;
        if (!SelectFile(path)) {
            return false;
        }
        if (check(path)) {
            return true;
        }
    }
}

bool IExtractDialogs::RunPassword(CVRAXPortableTivornExtractParam& param,
                                  const std::wstring& comment, const CPasswordCheck& check) {
    for (;;) {
        if (IsCancelRequested()) {
            return false;
        }
        CExtractPasswordInput input;
        // A certificate that turns up while the question waits (a USB memory plugged in) may
        // unlock the container without a typed secret.
        input.authenticateAutomatically = [this, &param] {
            try {
                return param.AuthenticateAutomatically(*this) ==
                       CVRAXPortableTivornExtractParam::AUTH_UNLOCKED;
            } catch (...) {
                return false; // a library error here leaves the question open for typing
            }
        };
        if (!AskPassword(comment, input)) {
            return false;
        }
        if (input.unlocked || check(input)) {
            return true;
        }
    }
}

bool IExtractDialogs::RunPin(const std::vector<const CDeviceKey*>& keys, const CPinCheck& check) {
    for (;;) {
        std::size_t chosen = 0;
        CStringEncryptBuffer pin;
        if (!AskPin(keys, chosen, pin)) {
            return false;
        }
        if (check(chosen, pin)) {
            return true;
        }
    }
}

bool IExtractDialogs::RunOutputFolder(const COutputFolderCheck& check, std::wstring& folder) {
    for (;;) {
        std::wstring typed;
        if (!AskOutputFolder(typed)) {
            return false;
        }
        if (check(typed)) {
            folder = typed;
            return true;
        }
    }
}

void IExtractDialogs::ShowFieldError(EXTRACT_FIELD, const std::wstring& title,
                                     const std::wstring& text) {
    ShowMessage(EXTRACT_MESSAGE_INFORMATION, title + text);
}

void IExtractDialogs::FocusField(EXTRACT_FIELD) {}

void IExtractDialogs::RunExtraction(CExtractWorkerSession& session) {
    session.RunToEnd();
}

void IExtractDialogs::RunFileHash(CFileHashWorkerSession& session) {
    session.RunToEnd();
}

} // namespace VRAX::PortableTivorn
