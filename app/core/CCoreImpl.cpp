/*
 * Puts the application core together. CCorePaths gathers where the core's files live, from the
 * installation or from environment variables. CCoreImpl uses those paths to own the settings, the
 * launch lock, the core library, the user key manager and the ordered certificate sources.
 * LoadSetting resets the settings and then reads or deletes the file; ApplySetting saves them
 * before the listeners are told. The constructor puts this PC's source in first, and every later
 * source, USB included, is inserted ahead of it. GetUserKeyHash, which this PC's source calls back
 * into, throws USERKEY_E_NO_MANAGER until Initialize has created the user key manager.
 */
#include "app/core/CCoreImpl.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

#include "app/keys/CGetDeviceKeyProKeyImpl.h"
#include "app/keys/CManagerRegistoryProImpl.h"
#include "app/keys/CProPathManager.h"
#include "app/launch/CLaunchPaths.h"
#include "app/settings/CException.h"
#include "app/settings/CPathManager.h"
#include "app/settings/CSettingException.h"
#include "app/settings/CSettingFile.h"
#include "app/settings/SettingDocument.h"
#include "app/stl/CoreHolder.h"
#include "app/usb/CEnumeratorSysfsImpl.h"
#include "app/usb/CGetDeviceKeyUSBImpl.h"
#include "library/utility/CreateObject.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

namespace {

// The configuration folder of an installed copy may not exist yet; it is made for the user
// alone. A folder that cannot be made shows up as the failure of what goes into it.
void MakeParentFolder(const std::wstring& path) {
    // Every folder on the way to the file is made in turn; a path with no slash, or a file
    // directly under the root, needs none.
    std::string folder = VRAXLibV3::utility::ToUtf8(path);
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos || slash == 0) {
        return;
    }
    folder.resize(slash);
    // Walks each prefix that ends before a slash, searching from position 1 so the root slash is
    // skipped. For /home/u/.config/x it makes /home, /home/u and /home/u/.config, then
    // /home/u/.config/x once find returns npos and substr takes the whole string.
    for (std::size_t next = folder.find('/', 1);; next = folder.find('/', next + 1)) {
        const std::string part = folder.substr(0, next);
        // An existing folder is fine; any other error stops the walk and leaves the deeper folders
        // unmade.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return;
        }
        if (next == std::string::npos) {
            return;
        }
    }
}

} // namespace

CCorePaths CCorePaths::Default() {
    CCorePaths paths;
    paths.settingFile = CPathManager::GetSettingFilePath();
    paths.thisPcKeyFile = CProPathManager().GetKeyFilePath();
    paths.userKeyIdFile = UserKey::CManagerRegistoryProImpl::DEFAULT_ID_PATH;
    paths.lockFile = CPathManager::GetLockFilePath();
    paths.programLockFile = CPathManager::GetProgramLockFilePath();
    // sessionLockFile stays empty here; Lock looks up the runtime folder when the lock is first
    // taken.
    paths.sessionLockInRuntimeFolder = true;
    paths.programFolder = CPathManager::GetApplicationFolder();
    return paths;
}

CCorePaths CCorePaths::FromEnvironment() {
    CCorePaths paths = Default();
    const auto take = [](const char* name, std::wstring& path) {
        // Only a set, non-empty variable replaces the default.
        if (const char* value = std::getenv(name); value != nullptr && *value) {
            path = VRAXLibV3::utility::FromUtf8(value);
        }
    };
    const std::wstring settingFile = paths.settingFile;
    take("TIVORN_SETTINGS_FILE", paths.settingFile);
    // Settings kept elsewhere bring their lock along: two runs with different settings files
    // never share a lock, and one with the same file always does.
    if (paths.settingFile != settingFile) {
        // The lock goes into the folder of the new settings file, slash included; a bare file name
        // means the current folder, ./.
        const std::size_t slash = paths.settingFile.rfind(L'/');
        paths.lockFile = Launch::CLaunchPaths::GetLockFilePath(
            slash == std::wstring::npos ? L"./" : paths.settingFile.substr(0, slash + 1),
            CPathManager::GetApplicationPath());
        // The program folder's lock is no longer looked at once the settings come from elsewhere.
        paths.programLockFile.clear();
    }
    take("TIVORN_KEY_FILE", paths.thisPcKeyFile);
    take("TIVORN_USER_KEY_ID_FILE", paths.userKeyIdFile);
    if (const char* value = std::getenv("TIVORN_SYSFS_ROOT"); value != nullptr && *value) {
        // The sysfs root is kept as given, without the wide-string conversion the other paths go
        // through.
        paths.usbSysfsRoot = value;
    }
    return paths;
}

CCoreImpl* CCoreImpl::Create(const CCorePaths& paths) {
    return utility::CreateObject<CCoreImpl>(paths);
}

CCoreImpl::CCoreImpl(CCorePaths paths) : m_paths(std::move(paths)) {
    // The source holds a pointer back to this core; it never leaves the core.
    utility::CObjectRelease<IGetDeviceKey*> thisPc(CGetDeviceKeyProKeyImpl::Create(
        [this](secure::STL::bytes& key) { GetUserKeyHash(key); }, m_paths.thisPcKeyFile));
    if (!thisPc) {
        // A source that cannot be made fails the whole core, so a constructed core always has both
        // sources.
        throw std::bad_alloc();
    }
    // Being first and alone, this PC's source becomes the last element that AddDeviceKeySource
    // inserts before.
    m_deviceKeySources.push_back(std::move(thisPc));

    CUSBEnumeratorImpl::COptions options;
    options.mountInfoPath = m_paths.usbMountInfo;
    options.watchUdev = m_paths.usbWatchUdev;
    // The enumerator reads sysfs, the mount table and the label folder named in the paths. Its
    // options decide whether the mount table is watched and whether udev is listened to.
    m_usbEnumerator = std::make_unique<CUSBEnumeratorImpl>(
        std::make_shared<USB::CEnumeratorSysfsImpl>(m_paths.usbSysfsRoot, m_paths.usbMountInfo,
                                                    m_paths.usbLabelFolder),
        options);
    // The USB source is given a plain pointer; the enumerator stays owned by the core.
    utility::CObjectRelease<IGetDeviceKey*> usb(
        CGetDeviceKeyUSBImpl::Create(m_usbEnumerator.get()));
    if (!usb) {
        throw std::bad_alloc();
    }
    // The list becomes [USB, this PC].
    AddDeviceKeySource(usb.Get());
}

CCoreImpl::~CCoreImpl() {
    try {
        // Terminate throws on a failed shutdown; a destructor must not, so the failure is dropped.
        Terminate();
    } catch (...) {
    }
}

// --- life

void CCoreImpl::Initialize() {
    // The library is started only once; a repeated Initialize goes straight to the user key
    // manager, which is also made only once.
    if (m_libraryCore == nullptr) {
        VRAXLibV3::VRAX::ICore* core = VRAXLibV3::VRAX::CreateCore();
        if (core == nullptr) {
            throw CException(CORE_E_INITIALIZE);
        }
        if (core->Initialize() != VRAXV3_OK) {
            // A library that fails to start is released at once and m_libraryCore stays null, so
            // Terminate and a retry see no library.
            core->Release();
            throw CException(CORE_E_INITIALIZE);
        }
        m_libraryCore = core;
        // The library core also becomes the process-wide one that the STL helpers reach.
        VRAXLibV3::STL::SetCore(core);
    }
    CreateUserKeyManager();
}

void CCoreImpl::Terminate() {
    m_usbEnumerator->Stop();
    if (m_libraryCore == nullptr) {
        Unlock();
        return;
    }
    // The process-wide core is cleared only while it is still this one, so a core set by someone
    // else stays.
    if (VRAXLibV3::STL::GetCore() == m_libraryCore) {
        VRAXLibV3::STL::SetCore(nullptr);
    }
    // Nulled before shutting down, so a second Terminate takes the early path and never releases
    // the library twice.
    VRAXLibV3::VRAX::ICore* core = std::exchange(m_libraryCore, nullptr);
    const std::uint32_t status = core->Uninitialize();
    core->Release();
    // The lock is given up before the status is checked, so even a failed shutdown releases it.
    Unlock();
    if (status != VRAXV3_OK) {
        throw CException(CORE_E_INITIALIZE);
    }
}

// --- settings

void CCoreImpl::LoadSetting(int discard) {
    ResetSetting();
    // Only 1 deletes; any other value reads the file.
    if (discard == 1) {
        DeleteSettingFile();
    } else {
        LoadSettingFile();
    }
}

void CCoreImpl::ApplySetting(const CSetting& setting) {
    try {
        // Through a copy, so that a source whose password cannot be taken over changes nothing.
        CSetting next;
        next = setting;
        m_setting = next;
    } catch (...) {
        throw CException(CORE_E_SETTING_SAVE);
    }
    try {
        // A failed save keeps the new values in m_setting and tells no listener.
        WriteSettingFile();
    } catch (...) {
        throw CException(CORE_E_SETTING_SAVE);
    }
    // A copy of the list: a listener may remove itself while it is told.
    const std::vector<ISettingListener*> listeners = m_settingListeners;
    for (ISettingListener* listener : listeners) {
        try {
            listener->OnApply();
        } catch (...) {
            // The settings are saved; a listener that fails only shows them late.
        }
    }
}

void CCoreImpl::AddSettingListener(ISettingListener* listener) {
    // Null and a listener already present are ignored, so each listener is told once per apply.
    if (listener != nullptr && std::find(m_settingListeners.begin(), m_settingListeners.end(),
                                         listener) == m_settingListeners.end()) {
        m_settingListeners.push_back(listener);
    }
}

void CCoreImpl::RemoveSettingListener(ISettingListener* listener) {
    // Removes every matching entry; one never added is ignored.
    std::erase(m_settingListeners, listener);
}

void CCoreImpl::LoadSettingFile() {
    ResetSetting();
    // The first attempt uses the version this build writes; a reader that finds another version
    // reports it in the exception's detail.
    std::int32_t version = IO::SettingDocument::VERSION;
    bool versionRetried = false;
    for (;;) {
        try {
            LoadSettingFileVersion(version);
            return;
        } catch (const IO::CSettingException& e) {
            switch (e.GetKind()) {
            case IO::CSettingException::SETTING_E_NOT_FOUND:
                ResetSetting(); // a missing file is not an error
                return;
            case IO::CSettingException::SETTING_E_VERSION:
                // Only version 1 has a reader, so the retry with the version found ends in
                // CORE_E_SETTING_VERSION; a second unknown version in one load does as well.
                if (versionRetried) {
                    throw CException(CORE_E_SETTING_VERSION);
                }
                versionRetried = true;
                // For example, a file of version 2 retries with 2, which LoadSettingFileVersion
                // refuses at once.
                version = e.GetDetail();
                break;
            default:
                // Any other reader failure counts as an unreadable file.
                throw CException(CORE_E_SETTING_READ);
            }
        }
    }
}

void CCoreImpl::LoadSettingFileVersion(std::int32_t version) {
    // Any version other than the current one is refused before the file is opened.
    if (version != IO::SettingDocument::VERSION) {
        throw CException(CORE_E_SETTING_VERSION);
    }
    ReadSettingFile();
}

void CCoreImpl::ReadSettingFile() {
    IO::CSettingFile file(m_paths.settingFile);
    file.Read(m_setting);
}

void CCoreImpl::WriteSettingFile() {
    MakeParentFolder(m_paths.settingFile);
    IO::CSettingFile file(m_paths.settingFile);
    file.Write(m_setting);
}

void CCoreImpl::DeleteSettingFile() {
    // A file that cannot be deleted is left; the next start asks again.
    (void)::unlink(VRAXLibV3::utility::ToUtf8(m_paths.settingFile).c_str());
}

void CCoreImpl::ResetSetting() {
    SetDefaultSetting();
}

void CCoreImpl::SetDefaultSetting() {
    m_setting.SetDefault();
}

// --- launch lock

bool CCoreImpl::Lock() {
    // The lock file's folder is made on every call, before the lock is tried.
    MakeParentFolder(m_paths.lockFile);
    if (!m_launchLock) {
        // The runtime folder is looked up on the first Lock only; the stored path is reused by
        // later calls.
        if (m_paths.sessionLockInRuntimeFolder && m_paths.sessionLockFile.empty()) {
            m_paths.sessionLockFile =
                Launch::CLaunchPaths::GetSessionLockPath(Launch::CLaunchPaths::GetRuntimeFolder());
        }
        // The lock object is made once, so Unlock and later Locks act on the same lock.
        m_launchLock.emplace(m_paths.sessionLockFile, m_paths.lockFile, m_paths.programLockFile);
    }
    const auto result = m_launchLock->Lock();
    // Set on every call, so a later success or a different failure clears it.
    m_lockedElsewhere = result == Launch::CLaunchLock::LAUNCH_LOCK_FOLDER_BUSY;
    return result == Launch::CLaunchLock::LAUNCH_LOCK_TAKEN;
}

void CCoreImpl::Unlock() {
    if (m_launchLock) {
        m_launchLock->Unlock();
    }
}

// --- certificates

bool CCoreImpl::GetDeviceKey(CDeviceKeyList& list) {
    // Sources append to list, so clearing first keeps out certificates from an earlier call.
    list.clear();
    for (const auto& source : m_deviceKeySources) {
        try {
            source->GetDeviceKey(list);
        } catch (...) {
            // One unreachable place never hides the certificates of the others.
        }
    }
    return !list.empty();
}

void CCoreImpl::AddDeviceKeySource(IGetDeviceKey* source) {
    utility::CObjectRelease<IGetDeviceKey*> held;
    held.Share(source);
    // Inserting before the last element keeps this PC's source last. [this PC] becomes [USB, this
    // PC], and a further source X gives [USB, X, this PC].
    m_deviceKeySources.insert(m_deviceKeySources.end() - 1, std::move(held));
}

// --- user key

void CCoreImpl::CreateUserKeyManager() {
    if (m_userKeyManager) {
        return;
    }
    m_userKeyManager.Reset(UserKey::CManagerRegistoryProImpl::Create(m_paths.userKeyIdFile));
    // A failed Create leaves the manager empty, so a later call tries again.
    if (!m_userKeyManager) {
        throw CException(CORE_E_USER_KEY_MANAGER);
    }
}

void CCoreImpl::GetUserKeyID(secure::STL::bytes& out) {
    // out is empty whenever this throws.
    out.clear();
    if (!m_userKeyManager) {
        throw CException(USERKEY_E_NO_MANAGER);
    }
    if (!m_userKeyManager->GetID(out)) {
        throw CException(USERKEY_E_READ_ID);
    }
}

void CCoreImpl::GetUserKeyHash(secure::STL::bytes& out) {
    out.clear();
    secure::STL::bytes id;
    // Throws when there is no manager, so the manager exists when HashID runs.
    GetUserKeyID(id);
    if (!m_userKeyManager->HashID(id, out)) {
        // A failed hash reports the same code as a missing manager.
        throw CException(USERKEY_E_NO_MANAGER);
    }
}

} // namespace VRAX::PortableTivorn
