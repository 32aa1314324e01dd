#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ICore.h"
#include "app/keys/IGetDeviceKey.h"
#include "app/keys/IManager.h"
#include "app/launch/CLaunchLock.h"
#include "app/usb/CUSBEnumeratorImpl.h"
#include "library/core/ICore.h"

namespace VRAX::PortableTivorn {

// Where the core finds its files; tests point these into a temporary folder.
struct CCorePaths {
    std::wstring settingFile;   // vraxtv.dat beside the program
    std::wstring thisPcKeyFile; // the full edition's key.dat
    std::wstring userKeyIdFile; // the machine-wide user key ID
    std::wstring lockFile;      // the launch lock's file beside the settings (empty: none)
    // The program folder's lock file, only looked at, when the settings are elsewhere because
    // that folder is read-only for this user (empty: none).
    std::wstring programLockFile;
    std::wstring sessionLockFile; // the launch lock's session mutex (empty: none)
    // The session mutex lives in the runtime folder, found when the lock is first taken (a
    // program that takes none never looks for that folder), unless sessionLockFile names it.
    bool sessionLockInRuntimeFolder = false;
    // The folder the program runs from, whose libraries and plugins it loads: the desktop
    // program warns when others may change it (empty: not looked at).
    std::wstring programFolder;
    // Where the USB memories are found: the sysfs tree, the mount table (also watched for
    // changes) and the folder of volume label links.
    std::string usbSysfsRoot = "/sys";
    std::string usbMountInfo = "/proc/self/mountinfo";
    std::string usbLabelFolder = "/dev/disk/by-label";
    // Off in tests that feed their own trees: no udev events are listened to.
    bool usbWatchUdev = true;

    // The real locations of this installation.
    static CCorePaths Default();
    // Default() with the files the environment names instead (TIVORN_SETTINGS_FILE,
    // TIVORN_KEY_FILE, TIVORN_USER_KEY_ID_FILE, TIVORN_SYSFS_ROOT), as both front ends take them.
    // The lock file follows TIVORN_SETTINGS_FILE into its folder.
    static CCorePaths FromEnvironment();
};

class CCoreImpl final : public ICore, public utility::CObjectImpl<CCoreImpl> {
public:
    // Null when memory runs out.
    static CCoreImpl* Create(const CCorePaths& paths = CCorePaths::Default());

    VRAX_IMPLEMENT_REFCOUNT(CCoreImpl)

    void Initialize() override;
    void Terminate() override;

    void LoadSetting(int discard) override;
    const CSetting& GetSetting() const override { return m_setting; }
    void ApplySetting(const CSetting& setting) override;
    std::wstring GetSettingFilePath() const override { return m_paths.settingFile; }
    void AddSettingListener(ISettingListener* listener) override;
    void RemoveSettingListener(ISettingListener* listener) override;

    bool Lock() override;
    bool LockedElsewhere() const override { return m_lockedElsewhere; }
    void Unlock() override;

    bool GetDeviceKey(CDeviceKeyList& list) override;
    // Adds a certificate source ahead of this PC's (the USB memories plug in here).
    void AddDeviceKeySource(IGetDeviceKey* source);

    IUSBEnumerator* GetUSBEnumerator() override { return m_usbEnumerator.get(); }

    void CreateUserKeyManager() override;
    void GetUserKeyID(secure::STL::bytes& out) override;
    void GetUserKeyHash(secure::STL::bytes& out) override;

    // Extension point: the worker thread objects are added here with their services (see
    // ICore).

    explicit CCoreImpl(CCorePaths paths);
    // A core that was not terminated shuts the library down here.
    ~CCoreImpl() override;

private:
    void LoadSettingFile();
    void LoadSettingFileVersion(std::int32_t version);
    void ReadSettingFile();
    void WriteSettingFile();
    void DeleteSettingFile();
    void ResetSetting();
    void SetDefaultSetting();

    CCorePaths m_paths;
    CSetting m_setting;
    std::vector<ISettingListener*> m_settingListeners;
    std::optional<Launch::CLaunchLock> m_launchLock; // made when first taken
    bool m_lockedElsewhere = false;
    VRAXLibV3::VRAX::ICore* m_libraryCore = nullptr;
    utility::CObjectRelease<UserKey::IManager*> m_userKeyManager;
    // Declared before the sources: the USB source refers to it.
    std::unique_ptr<CUSBEnumeratorImpl> m_usbEnumerator;
    // In search order; this PC's source is always last.
    std::vector<utility::CObjectRelease<IGetDeviceKey*>> m_deviceKeySources;
};

} // namespace VRAX::PortableTivorn
