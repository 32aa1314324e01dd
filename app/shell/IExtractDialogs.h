#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/crypto/CStringEncryptBuffer.h"
#include "app/keys/CDeviceKey.h"
#include "library/container/format/CWinFileAttributeMap.h"

namespace VRAX::PortableTivorn {

class CVRAXPortableTivornExtractParam;
class CExtractWorkerSession;
class CFileHashWorkerSession;

enum EXTRACT_MESSAGE_KIND : int {
    EXTRACT_MESSAGE_ERROR = 0,       // error icon
    EXTRACT_MESSAGE_INFORMATION = 1, // information icon (cancelled, hints)
};

// The fields whose checks can fail; front ends with windows point at the field.
enum EXTRACT_FIELD : int {
    EXTRACT_FIELD_SOURCE = 0,   // the container to open
    EXTRACT_FIELD_PASSWORD = 1, // the password
    EXTRACT_FIELD_KEY_FILE = 2, // the key file
    EXTRACT_FIELD_PIN = 3,      // the PIN of a certificate
    EXTRACT_FIELD_OUTPUT = 4,   // the output folder
};

// The five ways to answer the question about an existing file: four become the engine's
// answers (CExtractPolicy::Response), cancel answers nothing and stops the extraction.
enum EXTRACT_OVERWRITE_ANSWER : std::uint32_t {
    EXTRACT_OVERWRITE_CANCEL = 0,
    EXTRACT_OVERWRITE_YES = 1,
    EXTRACT_OVERWRITE_YES_ALL = 2,
    EXTRACT_OVERWRITE_NO = 3,
    EXTRACT_OVERWRITE_NO_ALL = 4,
};

// What the password dialog hands back: the password (encrypted) and the key file named.
struct CExtractPasswordInput {
    CStringEncryptBuffer password;
    std::wstring keyFilePath;

    // Set by the driver before the dialog opens: tries the certificates again (a USB memory
    // may have been mounted meanwhile); true when that unlocked the container. The front end
    // calls it when the USB watcher reports a change while the dialog is open, on the dialog's
    // own thread and never while a call of it is still running.
    std::function<bool()> authenticateAutomatically;
    // Set by the front end when authenticateAutomatically unlocked: the dialog ended as after
    // an accepted password, and nothing typed is used.
    bool unlocked = false;
};

// The engine's question: the file concerned, the file on disk and the item in the container.
struct CExtractOverwriteQuestion {
    std::wstring path;
    VRAXLibV3::OVFile::CWinFileAttributeData existing;
    VRAXLibV3::OVFile::CWinFileAttributeData archived;
};

// One progress snapshot as the two bars show it (percentages 0-100).
struct CExtractProgressState {
    std::wstring itemName;
    std::uint32_t overallPercent = 0;
    std::uint32_t itemPercent = 0;
    std::uint64_t doneCount = 0;
    std::uint64_t totalCount = 0;
    // The sizes behind the percentages, for front ends that show more than the bars.
    std::uint64_t doneSize = 0;
    std::uint64_t totalSize = 0;
    std::uint64_t itemWritten = 0;
    std::uint64_t itemSize = 0;
};

// The driver's check of what a dialog took, run each time the user confirms it (OK, Next,
// Finish). True: accepted, the dialog closes. False: the check has already said why (a message
// or a field error) and the dialog stays open for another try. The path and folder checks may
// rewrite the text (a blank output folder becomes the desktop).
using CSelectFileCheck = std::function<bool(std::wstring& path)>;
using CPasswordCheck = std::function<bool(const CExtractPasswordInput& input)>;
using CPinCheck = std::function<bool(std::size_t chosen, const CStringEncryptBuffer& pin)>;
using COutputFolderCheck = std::function<bool(std::wstring& folder)>;

// Everything one extraction asks of its front end. The driver and the worker logic call these
// on the front end's own thread and act on the answers; the desktop front end shows windows,
// the terminal front end prompts, tests answer from a script. A false answer means Cancel.
class IExtractDialogs {
public:
    virtual ~IExtractDialogs() = default;

    // The four-page wizard over param (file, secret, options, output folder); true for
    // Finish. A front end without a wizard answers false.
    virtual bool RunWizard(CVRAXPortableTivornExtractParam& param) = 0;
    // Which container to open; the driver opens it and asks again when that fails.
    virtual bool SelectFile(std::wstring& path) = 0;
    // Password and/or key file. comment is the container's information text (may be empty).
    virtual bool AskPassword(const std::wstring& comment, CExtractPasswordInput& input) = 0;
    // The PIN of one of keys (only those that fit and need one); chosen is its index.
    virtual bool AskPin(const std::vector<const CDeviceKey*>& keys, std::size_t& chosen,
                        CStringEncryptBuffer& pin) = 0;
    // The output folder; blank means the desktop.
    virtual bool AskOutputFolder(std::wstring& folder) = 0;
    virtual void ShowMessage(EXTRACT_MESSAGE_KIND kind, const std::wstring& text) = 0;

    // --- progress of the extraction
    virtual void OnExtractStarted(const std::wstring& archivePath) = 0;
    virtual void OnExtractProgress(const CExtractProgressState& state) = 0;
    virtual EXTRACT_OVERWRITE_ANSWER AskOverwrite(const CExtractOverwriteQuestion& question) = 0;
    // The worker has ended (before any end message is shown).
    virtual void OnExtractEnded() = 0;

    // --- progress of a key-file hash
    virtual void OnHashProgress(const std::wstring& path) = 0;

    // Polled while a worker runs: true once the user asked to stop it.
    virtual bool IsCancelRequested() = 0;

    // --- dialogs that stay open while the driver checks their input. The defaults ask with
    // the single-answer operations above and ask again after each failed check.
    virtual bool RunSelectFile(const CSelectFileCheck& check);
    // param: the extraction being unlocked (a new USB memory may unlock it automatically).
    virtual bool RunPassword(CVRAXPortableTivornExtractParam& param, const std::wstring& comment,
                             const CPasswordCheck& check);
    virtual bool RunPin(const std::vector<const CDeviceKey*>& keys, const CPinCheck& check);
    virtual bool RunOutputFolder(const COutputFolderCheck& check, std::wstring& folder);
    // A field's check failed: title and text (the text begins with a line break). The default
    // shows both as one information message.
    virtual void ShowFieldError(EXTRACT_FIELD field, const std::wstring& title,
                                const std::wstring& text);
    // After a message about a field: the field gets the focus with its text selected.
    virtual void FocusField(EXTRACT_FIELD field);

    // --- workers. The session has started; the front end feeds it until it has ended. The
    // defaults pump it on the calling thread.
    virtual void RunExtraction(CExtractWorkerSession& session);
    virtual void RunFileHash(CFileHashWorkerSession& session);
};

} // namespace VRAX::PortableTivorn
