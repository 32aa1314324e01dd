/*
 * Bridges the extraction driver's questions, progress reports and runs to Qt windows. Each window
 * runs inside a CScope that pushes it onto m_open and pops it when the window returns, so Top and
 * FieldOf look from the innermost open window outwards. Entries hold QPointers, which become null
 * once their window is deleted, and those entries are skipped. CancelEverything sets m_closing;
 * after that, questions answer as cancelled and messages are not shown. m_progress and m_hash
 * point at their dialogs only while those dialogs run, so progress that arrives at any other time
 * is dropped.
 */
#include "app/ui/dialogs/CDesktopExtractDialogs.h"

#include <QDialog>
#include <QMetaObject>

#include "app/shell/CExtractInputCheck.h"
#include "app/shell/CExtractWorkerSession.h"
#include "app/shell/CFileHashWorkerSession.h"
#include "app/ui/CMessageBox.h"
#include "app/ui/controls/CBalloonTip.h"
#include "app/ui/dialogs/CExtractInputDialogs.h"
#include "app/ui/dialogs/CExtractOverwriteDlg.h"
#include "app/ui/dialogs/CExtractProgressDlg.h"
#include "app/ui/dialogs/CExtractWizardSheet.h"
#include "app/ui/dialogs/CGenerateFileHashDialog.h"
#include "app/utility/StringTable.h"
#include "library/utility/StringConvert.h"

namespace UI {

using namespace VRAX::PortableTivorn;

CDesktopExtractDialogs::CScope::CScope(CDesktopExtractDialogs& owner, QWidget* window,
                                       IFieldHolder* fields)
    : m_owner(owner) {
    // Scopes are locals in nested calls, so they end in reverse order, and each pop removes the
    // entry its own constructor pushed.
    m_owner.m_open.push_back({window, fields});
}

CDesktopExtractDialogs::CScope::~CScope() {
    m_owner.m_open.pop_back();
}

QWidget* CDesktopExtractDialogs::Top() const {
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (it->window) {
            return it->window;
        }
    }
    // With no live window open, the given owner is used, which may be null.
    return m_owner;
}

QWidget* CDesktopExtractDialogs::FieldOf(EXTRACT_FIELD field) const {
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        // The first live window with a field holder wins; windows pushed without one, such as the
        // overwrite, progress and hash windows, are passed over. Example: a message raised over
        // the wizard goes to the wizard's field.
        if (it->window && it->fields != nullptr) {
            return it->fields->Field(field);
        }
    }
    return nullptr;
}

int CDesktopExtractDialogs::Exec(QDialog& dialog, IFieldHolder* fields) {
    // Once closing, a new window is not shown and counts as rejected, so the Run methods return
    // false.
    if (m_closing) {
        return QDialog::Rejected;
    }
    CScope scope(*this, &dialog, fields);
    return dialog.exec();
}

void CDesktopExtractDialogs::CancelEverything() {
    m_closing = true;
    // Input windows are closed as if cancelled; the progress window cancels the extraction
    // and closes when the worker has ended.
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (auto* dialog = qobject_cast<QDialog*>(it->window.data())) {
            // The reject is queued, so it runs from the event loop inside the dialog's exec and
            // not within this call.
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    }
}

bool CDesktopExtractDialogs::HasVisibleWindow() const {
    for (const auto& open : m_open) {
        if (open.window && open.window->isVisible()) {
            return true;
        }
    }
    return false;
}

void CDesktopExtractDialogs::OnDeviceChanged() {
    // Only the innermost password window or wizard is told; the search stops at the first one
    // found.
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if (auto* password = qobject_cast<CExtractAuthPasswordDlg*>(it->window.data())) {
            password->OnDeviceChanged();
            return;
        }
        if (auto* wizard = qobject_cast<CExtractWizardSheet*>(it->window.data())) {
            wizard->OnDeviceChanged();
            return;
        }
    }
}

bool CDesktopExtractDialogs::RunWizard(CExtractInputCheck& steps) {
    CExtractWizardSheet wizard(Top(), steps);
    return Exec(wizard, &wizard) == QDialog::Accepted;
}

bool CDesktopExtractDialogs::RunSelectFile(const CSelectFileCheck& check) {
    CExtractSelectFileDlg dialog(Top(), check);
    return Exec(dialog, &dialog) == QDialog::Accepted;
}

bool CDesktopExtractDialogs::RunPassword(const VRAX::PortableTivorn::CPasswordQuestion& question,
                                         const std::function<bool()>& tryCertificates,
                                         const CPasswordCheck& check) {
    // The dialog always offers both fields, whatever the container accepts.
    CExtractAuthPasswordDlg dialog(Top(), question.comment, check, tryCertificates);
    return Exec(dialog, &dialog) == QDialog::Accepted;
}

bool CDesktopExtractDialogs::RunPin(const std::vector<const VRAX::CDeviceKey*>& keys,
                                    const CPinCheck& check) {
    CExtractAuthPasscodeDlg dialog(Top(), keys, check);
    return Exec(dialog, &dialog) == QDialog::Accepted;
}

bool CDesktopExtractDialogs::RunOutputFolder(const COutputFolderCheck& check,
                                             std::wstring& folder) {
    CExtractSelectOutputPathDlg dialog(Top(), check);
    if (Exec(dialog, &dialog) != QDialog::Accepted) {
        return false;
    }
    // The folder goes through CHostText, so it keeps its exact bytes as a host path.
    folder = CHostText::FromQString(dialog.Folder());
    return true;
}

void CDesktopExtractDialogs::ShowMessage(EXTRACT_MESSAGE_KIND kind, const std::wstring& text) {
    if (m_closing) {
        return;
    }
    if (kind == EXTRACT_MESSAGE_ERROR) {
        CMessageBox::Error(Top(), text);
    } else {
        CMessageBox::Information(Top(), text);
    }
}

void CDesktopExtractDialogs::ShowFieldError(EXTRACT_FIELD field, const std::wstring& title,
                                            const std::wstring& text) {
    if (m_closing) {
        return;
    }
    QWidget* widget = FieldOf(field);
    if (widget == nullptr) {
        CMessageBox::Information(Top(), title);
        return;
    }
    CBalloonTip::Show(widget, title, text);
}

void CDesktopExtractDialogs::FocusField(EXTRACT_FIELD field) {
    CBalloonTip::FocusAndSelect(FieldOf(field));
}

void CDesktopExtractDialogs::OnExtractStarted(const std::wstring& archivePath) {
    // The renamed list is emptied at each start, so the closing message names only this run's
    // items.
    m_renamed.clear();
    if (m_progress != nullptr) {
        m_progress->OnStarted(archivePath);
    }
}

void CDesktopExtractDialogs::OnExtractProgress(const CExtractProgressState& state) {
    if (m_progress != nullptr) {
        m_progress->OnProgress(state);
    }
}

EXTRACT_OVERWRITE_ANSWER
CDesktopExtractDialogs::AskOverwrite(const CExtractOverwriteQuestion& question) {
    if (m_closing) {
        return EXTRACT_OVERWRITE_CANCEL;
    }
    CExtractOverwriteDlg dialog(Top(), question);
    // Pushed with no field holder, so field errors are shown at the window beneath it.
    CScope scope(*this, &dialog, nullptr);
    return dialog.Ask();
}

void CDesktopExtractDialogs::OnRenamedItem(const CExtractListedItem& item) {
    m_renamed.push_back(item);
}

void CDesktopExtractDialogs::OnExtractEnded() {
    if (m_renamed.empty()) {
        return;
    }
    // One line per item, the first ones only: the message must fit on the screen.
    constexpr std::size_t SHOWN = 20;
    // Example: 25 renamed items give 20 item entries (each a path with its new host path under it)
    // and then "… (+5)".
    std::wstring text = LoadString(IDS_ITEMS_RENAMED) + L"\n";
    for (std::size_t i = 0; i < m_renamed.size() && i < SHOWN; ++i) {
        text += L"\n" + VRAXLibV3::utility::ForDisplay(m_renamed[i].path) + L"\n  → " +
                VRAXLibV3::utility::ForDisplay(m_renamed[i].hostPath);
    }
    if (m_renamed.size() > SHOWN) {
        text += L"\n… (+" + std::to_wstring(m_renamed.size() - SHOWN) + L")";
    }
    // The list is emptied before the message, so it is emptied even when ShowMessage skips the
    // message because of closing.
    m_renamed.clear();
    ShowMessage(EXTRACT_MESSAGE_INFORMATION, text);
}

void CDesktopExtractDialogs::OnHashProgress(const std::wstring&) {
    if (m_hash != nullptr) {
        m_hash->OnProgress();
    }
}

void CDesktopExtractDialogs::RunExtraction(CExtractWorkerSession& session) {
    CExtractProgressDlg dialog(Top(), session);
    CScope scope(*this, &dialog, nullptr);
    // Progress reports reach the dialog only while it is set here; it is reset after exec because
    // the dialog is a local.
    m_progress = &dialog;
    // When closing has already begun, the session is told to cancel before the window opens, and
    // the window then closes once the worker has ended.
    if (m_closing) {
        session.Cancel();
    }
    dialog.exec();
    m_progress = nullptr;
}

void CDesktopExtractDialogs::RunFileHash(CFileHashWorkerSession& session) {
    CGenerateFileHashDialog dialog(Top(), session);
    CScope scope(*this, &dialog, nullptr);
    // The hash dialog receives progress only while Run is running; afterwards the pointer is
    // cleared because the dialog is a local.
    m_hash = &dialog;
    dialog.Run();
    m_hash = nullptr;
}

// The code is not used; the answer is the message box's.
bool CDesktopExtractDialogs::AskDiscardSetting(std::uint32_t, const std::wstring& text) {
    return CMessageBox::Question(Top(), text);
}

} // namespace UI
