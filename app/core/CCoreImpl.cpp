#include "app/core/CCoreImpl.h"

#include <unistd.h>

#include <utility>

#include "app/keys/CGetDeviceKeyProKeyImpl.h"
#include "app/keys/CManagerRegistoryProImpl.h"
#include "app/keys/CProPathManager.h"
#include "app/settings/CException.h"
#include "app/settings/CPathManager.h"
#include "app/settings/CSettingException.h"
#include "app/settings/CSettingFile.h"
#include "app/settings/SettingDocument.h"
#include "app/stl/CoreHolder.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

CCorePaths CCorePaths::Default() {
    CCorePaths paths;
    paths.settingFile = CPathManager::GetSettingFilePath();
    paths.thisPcKeyFile = CProPathManager().GetKeyFilePath();
    paths.userKeyIdFile = UserKey::CManagerRegistoryProImpl::DEFAULT_ID_PATH;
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
        throw std::bad_alloc();
    }
    m_deviceKeySources.push_back(std::move(thisPc));
}

CCoreImpl::~CCoreImpl() {
    try {
        Terminate();
    } catch (...) {
    }
}

// --- life

void CCoreImpl::Initialize() {
    if (m_libraryCore == nullptr) {
        VRAXLibV3::VRAX::ICore* core = VRAXLibV3::VRAX::CreateCore();
        if (core == nullptr) {
            throw CException(CORE_E_INITIALIZE);
        }
        if (core->Initialize() != VRAXV3_OK) {
            core->Release();
            throw CException(CORE_E_INITIALIZE);
        }
        m_libraryCore = core;
        VRAXLibV3::STL::SetCore(core);
    }
    CreateUserKeyManager();
}

void CCoreImpl::Terminate() {
    if (m_libraryCore == nullptr) {
        return;
    }
    if (VRAXLibV3::STL::GetCore() == m_libraryCore) {
        VRAXLibV3::STL::SetCore(nullptr);
    }
    VRAXLibV3::VRAX::ICore* core = std::exchange(m_libraryCore, nullptr);
    const std::uint32_t status = core->Uninitialize();
    core->Release();
    if (status != VRAXV3_OK) {
        throw CException(CORE_E_INITIALIZE);
    }
}

// --- settings

void CCoreImpl::LoadSetting(int discard) {
    ResetSetting();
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
        WriteSettingFile();
    } catch (...) {
        throw CException(CORE_E_SETTING_SAVE);
    }
}

void CCoreImpl::LoadSettingFile() {
    ResetSetting();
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
                version = e.GetDetail();
                break;
            default:
                throw CException(CORE_E_SETTING_READ);
            }
        }
    }
}

void CCoreImpl::LoadSettingFileVersion(std::int32_t version) {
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

// --- certificates

bool CCoreImpl::GetDeviceKey(CDeviceKeyList& list) {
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
    m_deviceKeySources.insert(m_deviceKeySources.end() - 1, std::move(held));
}

// --- user key

void CCoreImpl::CreateUserKeyManager() {
    if (m_userKeyManager) {
        return;
    }
    m_userKeyManager.Reset(UserKey::CManagerRegistoryProImpl::Create(m_paths.userKeyIdFile));
    if (!m_userKeyManager) {
        throw CException(CORE_E_USER_KEY_MANAGER);
    }
}

void CCoreImpl::GetUserKeyID(secure::STL::bytes& out) {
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
    GetUserKeyID(id);
    if (!m_userKeyManager->HashID(id, out)) {
        throw CException(USERKEY_E_NO_MANAGER);
    }
}

} // namespace VRAX::PortableTivorn
