#pragma once
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ICore.h"
#include "app/crypto/CStringEncryptBuffer.h"
#include "app/keys/CDeviceKey.h"
#include "app/settings/CExtractSetting.h"
#include "app/shell/CExtractFrontEnd.h"
#include "app/shell/CExtractSelection.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/stl/CArchiveFile.h"
#include "library/engine/ExtractorProtocol.h"

namespace VRAX::PortableTivorn {

// The state of one extraction, shared by the driver, the dialogs and the progress logic.
class CVRAXPortableTivornExtractParam {
public:
    // Results of the authentication operations.
    enum : int {
        AUTH_UNLOCKED = 0,
        AUTH_PIN_CANCELLED = 1,
        AUTH_NOT_UNLOCKED = 0x0FFFFFFF,
    };
    // Factor bits of a multi-authentication combination.
    enum : std::uint32_t {
        MULTIAUTH_PASSWORD = 1,
        MULTIAUTH_FILE_HASH = 2,
        MULTIAUTH_UNSUPPORTED = 4, // a factor this program cannot supply
        MULTIAUTH_PUBLIC_KEY = 8,
    };

    // A certificate offered by the core, with the PIN typed for it (empty until asked).
    struct CAuthKey {
        CDeviceKey key;
        CStringEncryptBuffer pin;
    };
    using CAuthKeyList = std::list<CAuthKey>;

    // settings must outlive the record; core offers the certificates (may be null: none).
    CVRAXPortableTivornExtractParam(CExtractSetting* settings, ICore* core);
    ~CVRAXPortableTivornExtractParam();
    CVRAXPortableTivornExtractParam(const CVRAXPortableTivornExtractParam&) = delete;
    CVRAXPortableTivornExtractParam& operator=(const CVRAXPortableTivornExtractParam&) = delete;

    // Opens path with the command line's check and keeps it open for Open: the container is
    // read from one descriptor from the check to the last item. Nothing, or why not.
    std::optional<CErrorDetail> OpenChecked(const std::wstring& path);
    // Opens the source path (unless OpenChecked has) and checks that it holds a key this
    // program can use; on failure message receives the open message.
    int Open(std::wstring& message);
    void Close();
    // Certificates only, no typing except a PIN: AUTH_* result. Library errors propagate.
    int AuthenticateAutomatically(const CExtractFrontEnd& frontEnd);
    // The password dialog's secrets (either may be empty): AUTH_* result.
    int Authenticate(const CExtractFrontEnd& frontEnd, const CStringEncryptBuffer& password,
                     const std::vector<std::uint8_t>& hash);

    // The engine's modes from the options.
    _VRAXV3_EXTRACTOR_FOLDER_MODE GetFolderMode() const;
    _VRAXV3_EXTRACTOR_OVERWRITE_MODE GetOverwriteMode() const;

    CExtractSetting* settings;
    std::wstring sourcePath;
    VRAXLibV3::STL::CArchiveFile archive;
    int opened = 0;
    std::wstring outputFolder;
    CExtractOptionSetting options;
    // What happens after the unlock: extract, test (no output folder) or list (no progress).
    _VRAXV3_EXTRACTOR_MODE mode = VRAXV3_EXTRACTOR_MODE_EXTRACT;
    int streamFd = -1; // the stream mode's descriptor
    CExtractSelection selection;
    _VRAXV3_EXTRACTOR_DAMAGE damage = VRAXV3_EXTRACTOR_DAMAGE_STOP;
    _VRAXV3_EXTRACTOR_WRITE_FAILURE writeFailure = VRAXV3_EXTRACTOR_WRITE_FAILURE_STOP;
    bool replaceFilesWithFolders = false;
    bool reportWritten = false; // each item done goes to the progress sink
    bool keepExisting = false;  // every existing file kept without asking, whatever the options

private:
    bool NeedsCertificate();
    std::wstring m_openPath; // what archive holds open; empty: nothing
    // Fills keys from the core; false when there are none.
    bool CollectKeys(CAuthKeyList& keys);
    // One certificate: true when it unlocked; a PIN mismatch re-locks and lists it in needPin.
    bool TryKey(CAuthKey& key, std::vector<CAuthKey*>& needPin);
    bool TryKeys(CAuthKeyList& keys, std::vector<CAuthKey*>& needPin);
    bool TryKeys(const std::vector<CAuthKey*>& keys, std::vector<CAuthKey*>& needPin);
    bool TryMultiAuth(const std::vector<CAuthKey*>& keys, const CStringEncryptBuffer& password,
                      const std::vector<std::uint8_t>& hash, std::vector<CAuthKey*>& needPin);
    bool TryMultiAuthOnce(std::uint32_t kinds, CAuthKey* key, const CStringEncryptBuffer& password,
                          const std::vector<std::uint8_t>& hash, std::vector<CAuthKey*>& needPin);
    // The PIN dialog for needPin; false when it was cancelled.
    bool AskPin(const CExtractFrontEnd& frontEnd, const std::vector<CAuthKey*>& needPin);
    // The PIN check after an unlock with key; re-locks on a mismatch.
    bool CheckPin(CAuthKey& key, std::vector<CAuthKey*>& needPin);

    ICore* m_core;
};

} // namespace VRAX::PortableTivorn
