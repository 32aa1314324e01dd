#pragma once
#include <vector>

#include <QPointer>
#include <QWidget>

#include "app/core/ISettingDiscardQuestion.h"
#include "app/shell/IExtractProgressSink.h"
#include "app/shell/IExtractQuestions.h"
#include "app/shell/IExtractRunner.h"

namespace UI {

class CExtractProgressDlg;
class CGenerateFileHashDialog;
class IFieldHolder;

// The desktop front end of the extraction driver: every question becomes a window owned by the
// window that is open at that moment (or by the given owner), every check's complaint a balloon
// at its field or a message box. The driver decides; the windows only show and take input.
class CDesktopExtractDialogs final : public VRAX::PortableTivorn::IExtractQuestions,
                                     public VRAX::PortableTivorn::IExtractProgressSink,
                                     public VRAX::PortableTivorn::IExtractRunner,
                                     public VRAX::PortableTivorn::ISettingDiscardQuestion {
public:
    explicit CDesktopExtractDialogs(QWidget* owner = nullptr) : m_owner(owner) {}

    // The window that owns the next window or message.
    QWidget* Top() const;
    // Closing down: every open window is cancelled, nothing more is asked or shown.
    void CancelEverything();
    // Whether a window of this extraction is still on screen.
    bool HasVisibleWindow() const;
    // A USB memory was attached: the open password window or page tries the certificates.
    void OnDeviceChanged();

    // IExtractQuestions
    bool RunWizard(VRAX::PortableTivorn::CExtractInputCheck& steps) override;
    bool RunSelectFile(const VRAX::PortableTivorn::CSelectFileCheck& check) override;
    bool RunPassword(const VRAX::PortableTivorn::CPasswordQuestion& question,
                     const std::function<bool()>& tryCertificates,
                     const VRAX::PortableTivorn::CPasswordCheck& check) override;
    bool RunPin(const std::vector<const VRAX::CDeviceKey*>& keys,
                const VRAX::PortableTivorn::CPinCheck& check) override;
    bool RunOutputFolder(const VRAX::PortableTivorn::COutputFolderCheck& check,
                         std::wstring& folder) override;
    VRAX::PortableTivorn::EXTRACT_OVERWRITE_ANSWER
    AskOverwrite(const VRAX::PortableTivorn::CExtractOverwriteQuestion& question) override;
    void ShowMessage(VRAX::PortableTivorn::EXTRACT_MESSAGE_KIND kind,
                     const std::wstring& text) override;
    void ShowFieldError(VRAX::PortableTivorn::EXTRACT_FIELD field, const std::wstring& title,
                        const std::wstring& text) override;
    void FocusField(VRAX::PortableTivorn::EXTRACT_FIELD field) override;

    // IExtractProgressSink
    void OnExtractStarted(const std::wstring& archivePath) override;
    void OnExtractProgress(const VRAX::PortableTivorn::CExtractProgressState& state) override;
    // Items written under a shortened name are listed in one message at the end of the run.
    void OnExtractEnded() override;
    void OnRenamedItem(const VRAX::PortableTivorn::CExtractListedItem& item) override;
    void OnHashProgress(const std::wstring& path) override;

    // IExtractRunner
    void RunExtraction(VRAX::PortableTivorn::CExtractWorkerSession& session) override;
    void RunFileHash(VRAX::PortableTivorn::CFileHashWorkerSession& session) override;
    bool IsCancelRequested() override { return m_closing; }

    // ISettingDiscardQuestion
    bool AskDiscardSetting(std::uint32_t code, const std::wstring& text) override;

private:
    // Keeps a window on the stack of open windows while it runs.
    class CScope {
    public:
        CScope(CDesktopExtractDialogs& owner, QWidget* window, IFieldHolder* fields);
        ~CScope();

    private:
        CDesktopExtractDialogs& m_owner;
    };
    struct COpenWindow {
        QPointer<QWidget> window;
        IFieldHolder* fields;
    };
    QWidget* FieldOf(VRAX::PortableTivorn::EXTRACT_FIELD field) const;
    // Runs a modal window unless everything is being cancelled.
    int Exec(class QDialog& dialog, IFieldHolder* fields);

    QWidget* m_owner;
    std::vector<COpenWindow> m_open;
    CExtractProgressDlg* m_progress = nullptr;
    CGenerateFileHashDialog* m_hash = nullptr;
    bool m_closing = false;
    std::vector<VRAX::PortableTivorn::CExtractListedItem> m_renamed; // of the running extraction
};

} // namespace UI
