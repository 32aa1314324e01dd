#include "app/shell/CPromptQuestions.h"

namespace VRAX::PortableTivorn {

bool CPromptQuestions::RunSelectFile(const CSelectFileCheck& check) {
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

bool CPromptQuestions::RunPassword(const CPasswordQuestion& question,
                                   const std::function<bool()>& tryCertificates,
                                   const CPasswordCheck& check) {
    for (;;) {
        if (StopAsking()) {
            return false;
        }
        CExtractPasswordInput input;
        // A certificate that turns up while the question waits (a USB memory plugged in) may
        // unlock the container without a typed secret.
        input.authenticateAutomatically = tryCertificates;
        if (!AskPassword(question, input)) {
            return false;
        }
        if (input.unlocked || check(input)) {
            return true;
        }
    }
}

bool CPromptQuestions::RunPin(const std::vector<const CDeviceKey*>& keys, const CPinCheck& check) {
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

bool CPromptQuestions::RunOutputFolder(const COutputFolderCheck& check, std::wstring& folder) {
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

} // namespace VRAX::PortableTivorn
