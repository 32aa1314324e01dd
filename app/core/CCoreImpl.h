#pragma once
#include <string>
#include <vector>

#include "app/keys/IGetDeviceKey.h"
#include "app/keys/IManager.h"
#include "app/core/ICore.h"
#include "library/core/ICore.h"

namespace VRAX::PortableTivorn {

// Where the core finds its files; tests point these into a temporary folder.
struct CCorePaths {
    std::wstring settingFile;   // vraxtv.dat beside the program
    std::wstring thisPcKeyFile; // the full edition's key.dat
    std::wstring userKeyIdFile; // the machine-wide user key ID

    // The real locations of this installation.
    static CCorePaths Default();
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

    bool GetDeviceKey(CDeviceKeyList& list) override;
    // Adds a certificate source ahead of this PC's (the USB memories plug in here).
    void AddDeviceKeySource(IGetDeviceKey* source);

    void CreateUserKeyManager() override;
    void GetUserKeyID(secure::STL::bytes& out) override;
    void GetUserKeyHash(secure::STL::bytes& out) override;

    // Extension point: Initialize, Terminate, Lock, Unlock, the worker thread objects and the
    // USB enumerator are added here with their services (see ICore).

    const CCorePaths& GetPaths() const { return m_paths; }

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
    VRAXLibV3::VRAX::ICore* m_libraryCore = nullptr;
    utility::CObjectRelease<UserKey::IManager*> m_userKeyManager;
    // In search order; this PC's source is always last.
    std::vector<utility::CObjectRelease<IGetDeviceKey*>> m_deviceKeySources;
};

} // namespace VRAX::PortableTivorn
