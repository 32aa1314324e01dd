#pragma once
#include <cstdint>
#include <string>

#include "app/crypto/SecureAllocator.h"
#include "app/keys/CDeviceKey.h"
#include "app/settings/CSetting.h"
#include "app/settings/ISettingListener.h"
#include "app/usb/IUSBEnumerator.h"
#include "app/utility/ObjectModel.h"

namespace VRAX::PortableTivorn {

// The application core: the one object through which the shell, the driver and the front ends
// reach the settings, the certificates and the user key. Created once at start-up and kept for
// the life of the process. Failures are thrown as VRAX::CException with a code.
//
// Extension points, added with the services that own them:
//   Initialize()  - start the core library (CORE_E_INITIALIZE), then CreateUserKeyManager()
//   Terminate()   - stop the USB watcher, shut the library down, Unlock (CORE_E_INITIALIZE)
//   CreateExtractThread(), CreateGenerateFileHashThread() - the worker thread objects
class ICore : public utility::IObject {
public:
    // --- life
    // Starts the core library and makes it the application's library core, then creates the
    // user key manager. CORE_E_INITIALIZE when the library does not start,
    // CORE_E_USER_KEY_MANAGER when the manager cannot be made.
    virtual void Initialize() = 0;
    // Shuts the library down again; safe to call when Initialize failed or never ran.
    virtual void Terminate() = 0;

    // --- settings
    // Resets to the defaults, then discard = 0 reads the settings file (missing file: the
    // defaults stay), discard = 1 deletes it. CORE_E_SETTING_READ for an unreadable file,
    // CORE_E_SETTING_VERSION for an unknown version.
    virtual void LoadSetting(int discard) = 0;
    // The current settings; they change only through ApplySetting.
    virtual const CSetting& GetSetting() const = 0;
    // Takes every value of setting, then saves the file. CORE_E_SETTING_SAVE when saving
    // fails; the new values stay in effect and the previous file stays on disk.
    virtual void ApplySetting(const CSetting& setting) = 0;
    // Where the settings file is kept (beside the program, or the user's configuration folder
    // for an installed copy).
    virtual std::wstring GetSettingFilePath() const = 0;
    // Listeners told, in the order they were added, after each ApplySetting that saved the
    // file. The core does not own them; a listener removes itself before it goes.
    virtual void AddSettingListener(ISettingListener* listener) = 0;
    virtual void RemoveSettingListener(ISettingListener* listener) = 0;

    // --- launch lock
    // One running copy per session and per program folder. False when this core already holds
    // the session lock, when another copy of the session holds it, or when the lock file is
    // held elsewhere (see LockedElsewhere).
    virtual bool Lock() = 0;
    // True when the last Lock failed only on the lock file: a copy on another PC (or in
    // another session) runs out of the same folder.
    virtual bool LockedElsewhere() const = 0;
    virtual void Unlock() = 0;

    // --- certificates
    // Clears list and collects every certificate that can be offered, from each source in
    // order (USB memories first, then this PC). True when the list is not empty.
    virtual bool GetDeviceKey(CDeviceKeyList& list) = 0;

    // --- USB memories
    // The USB watcher, owned by the core. The shell starts it (after the launch lock, or before
    // extracting the files of the command line); Terminate stops it.
    virtual IUSBEnumerator* GetUSBEnumerator() = 0;

    // --- user key
    // Creates the user key manager once; CORE_E_USER_KEY_MANAGER when it cannot be made.
    virtual void CreateUserKeyManager() = 0;
    // The 16-byte ID: USERKEY_E_NO_MANAGER without a manager, USERKEY_E_READ_ID when the ID
    // cannot be read.
    virtual void GetUserKeyID(secure::STL::bytes& out) = 0;
    // The 32-byte hash of the ID: as GetUserKeyID, USERKEY_E_NO_MANAGER when hashing fails.
    virtual void GetUserKeyHash(secure::STL::bytes& out) = 0;
};

} // namespace VRAX::PortableTivorn
