#pragma once
#include <cstdint>

#include "app/crypto/SecureAllocator.h"
#include "app/keys/CDeviceKey.h"
#include "app/settings/CSetting.h"
#include "app/utility/ObjectModel.h"

namespace VRAX::PortableTivorn {

// The application core: the one object through which the shell, the driver and the front ends
// reach the settings, the certificates and the user key. Created once at start-up and kept for
// the life of the process. Failures are thrown as VRAX::CException with a code.
//
// Extension points, added with the services that own them:
//   Initialize()  - start the core library (CORE_E_INITIALIZE), then CreateUserKeyManager()
//   Terminate()   - stop the USB watcher, shut the library down, Unlock (CORE_E_INITIALIZE)
//   Lock()/Unlock() - the launch lock across PCs
//   CreateExtractThread(), CreateGenerateFileHashThread() - the worker thread objects
//   the USB enumerator (Start/Stop/GetDevices/listeners)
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

    // --- certificates
    // Clears list and collects every certificate that can be offered, from each source in
    // order (USB memories first, then this PC). True when the list is not empty.
    virtual bool GetDeviceKey(CDeviceKeyList& list) = 0;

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
