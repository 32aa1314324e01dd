#pragma once
#include "app/shell/IExtractQuestions.h"

namespace VRAX::PortableTivorn {

// A front end's questions, except that every existing file is kept without asking: the
// request's "keep" rule, answered by the driver for any front end.
class CKeepExistingQuestions final : public IExtractQuestions {
public:
    explicit CKeepExistingQuestions(IExtractQuestions& inner) : m_inner(inner) {}

    bool RunWizard(CExtractInputCheck& steps) override { return m_inner.RunWizard(steps); }
    bool RunSelectFile(const CSelectFileCheck& check) override {
        return m_inner.RunSelectFile(check);
    }
    bool RunPassword(const CPasswordQuestion& question,
                     const std::function<bool()>& tryCertificates,
                     const CPasswordCheck& check) override {
        return m_inner.RunPassword(question, tryCertificates, check);
    }
    bool RunPin(const std::vector<const CDeviceKey*>& keys, const CPinCheck& check) override {
        return m_inner.RunPin(keys, check);
    }
    bool RunOutputFolder(const COutputFolderCheck& check, std::wstring& folder) override {
        return m_inner.RunOutputFolder(check, folder);
    }
    EXTRACT_OVERWRITE_ANSWER AskOverwrite(const CExtractOverwriteQuestion&) override {
        return EXTRACT_OVERWRITE_NO_ALL;
    }
    void ShowMessage(EXTRACT_MESSAGE_KIND kind, const std::wstring& text) override {
        m_inner.ShowMessage(kind, text);
    }
    void ShowFieldError(EXTRACT_FIELD field, const std::wstring& title,
                        const std::wstring& text) override {
        m_inner.ShowFieldError(field, title, text);
    }
    void FocusField(EXTRACT_FIELD field) override { m_inner.FocusField(field); }

private:
    IExtractQuestions& m_inner;
};

} // namespace VRAX::PortableTivorn
