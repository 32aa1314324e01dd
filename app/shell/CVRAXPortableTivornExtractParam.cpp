#include "app/shell/CVRAXPortableTivornExtractParam.h"

#include <algorithm>

#include "app/shell/CContainerInfo.h"
#include "app/shell/CExtractPolicy.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/utility/StringTable.h"
#include "library/engine/ExtractorProtocol.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

namespace {

// Runs one use of a certificate's private key. A key that cannot be decrypted does not fit;
// library errors go on to the caller.
template <class F> bool WithPrivateKey(const CDeviceKey& key, F&& use) {
    try {
        return key.UsePrivateKey(
            [&](const std::vector<std::uint8_t>& der) { return !der.empty() && use(der); });
    } catch (_VRAXV3_ERROR) {
        throw;
    } catch (...) {
        return false;
    }
}

} // namespace

CVRAXPortableTivornExtractParam::CVRAXPortableTivornExtractParam(CExtractSetting* settings,
                                                                 ICore* core)
    : settings(settings), m_core(core) {
    archive.Create();
}

CVRAXPortableTivornExtractParam::~CVRAXPortableTivornExtractParam() {
    Close();
}

void CVRAXPortableTivornExtractParam::Close() {
    opened = 0;
    m_openPath.clear();
    if (archive) {
        try {
            archive.Close();
        } catch (...) {
        }
    }
}

std::optional<CErrorDetail> CVRAXPortableTivornExtractParam::OpenChecked(const std::wstring& path) {
    Close();
    sourcePath = path;
    auto failure = OpenCheckedContainer(archive, path);
    if (!failure) {
        m_openPath = path;
    }
    return failure;
}

int CVRAXPortableTivornExtractParam::Open(std::wstring& message) {
    const bool fileOpen = !m_openPath.empty() && m_openPath == sourcePath;
    if (!fileOpen) {
        Close();
    }
    opened = 0;
    try {
        if (!fileOpen) {
            archive.Open(sourcePath);
            m_openPath = sourcePath;
        }
        const bool usable =
            archive.CheckVersion() && (archive.HasPasswordKey() || archive.HasFileHashKey() ||
                                       archive.HasPublicKey() || archive.HasMultiAuthKey());
        if (usable) {
            opened = 1;
            return 1;
        }
    } catch (...) {
    }
    const auto detail = CVRAXPortableTivornErrorMessageManager::FromError(archive.GetLastError());
    Close();
    message = CVRAXPortableTivornErrorMessageManager().Open(detail);
    return 0;
}

// --- certificates

bool CVRAXPortableTivornExtractParam::CollectKeys(CAuthKeyList& keys) {
    keys.clear();
    CDeviceKeyList found;
    if (m_core == nullptr || !m_core->GetDeviceKey(found)) {
        return false;
    }
    for (auto& key : found) {
        keys.push_back(CAuthKey{std::move(key), CStringEncryptBuffer()});
    }
    return !keys.empty();
}

bool CVRAXPortableTivornExtractParam::CheckPin(CAuthKey& key, std::vector<CAuthKey*>& needPin) {
    if (!key.key.IsPinRequired() || key.key.VerifyPin(key.pin)) {
        return true;
    }
    // The key fits but the PIN does not: forget the content key again.
    archive.ClearKey();
    if (std::find(needPin.begin(), needPin.end(), &key) == needPin.end()) {
        needPin.push_back(&key);
    }
    return false;
}

bool CVRAXPortableTivornExtractParam::TryKey(CAuthKey& key, std::vector<CAuthKey*>& needPin) {
    const bool unlocked = WithPrivateKey(key.key, [&](const std::vector<std::uint8_t>& der) {
        return archive.UnlockPublicKey(der.data(), der.size());
    });
    return unlocked && CheckPin(key, needPin);
}

bool CVRAXPortableTivornExtractParam::TryKeys(CAuthKeyList& keys, std::vector<CAuthKey*>& needPin) {
    for (auto& key : keys) {
        if (TryKey(key, needPin)) {
            return true;
        }
    }
    return false;
}

bool CVRAXPortableTivornExtractParam::TryKeys(const std::vector<CAuthKey*>& keys,
                                              std::vector<CAuthKey*>& needPin) {
    for (CAuthKey* key : keys) {
        if (TryKey(*key, needPin)) {
            return true;
        }
    }
    return false;
}

bool CVRAXPortableTivornExtractParam::AskPin(const CExtractFrontEnd& frontEnd,
                                             const std::vector<CAuthKey*>& needPin) {
    std::vector<const CDeviceKey*> shown;
    for (const CAuthKey* key : needPin) {
        shown.push_back(&key->key);
    }
    if (shown.empty()) {
        return false;
    }
    return frontEnd.questions.RunPin(shown, [&](std::size_t chosen,
                                                const CStringEncryptBuffer& pin) {
        if (chosen >= needPin.size()) {
            return false;
        }
        CAuthKey& key = *needPin[chosen];
        secure::STL::wstring typed;
        pin.Get(typed);
        // Only the length is checked: the stored PIN decides whether the characters fit.
        if (typed.size() != CKey::PIN_LENGTH) {
            frontEnd.questions.ShowFieldError(EXTRACT_FIELD_PIN, LoadString(IDS_PIN_FOUR_DIGITS),
                                              LoadString(IDS_PIN_FOUR_DIGITS_2));
            return false;
        }
        if (key.key.VerifyPin(typed)) {
            key.pin.Set(typed);
            return true;
        }
        key.pin.Set(secure::STL::wstring());
        frontEnd.questions.ShowMessage(EXTRACT_MESSAGE_ERROR, LoadString(IDS_WRONG_PIN));
        frontEnd.questions.FocusField(EXTRACT_FIELD_PIN);
        return false;
    });
}

int CVRAXPortableTivornExtractParam::AuthenticateAutomatically(const CExtractFrontEnd& frontEnd) {
    if (!archive.HasPublicKey()) {
        return AUTH_NOT_UNLOCKED;
    }
    CAuthKeyList keys;
    if (!CollectKeys(keys)) {
        return AUTH_NOT_UNLOCKED;
    }
    std::vector<CAuthKey*> needPin;
    if (TryKeys(keys, needPin)) {
        return AUTH_UNLOCKED;
    }
    if (needPin.empty()) {
        return AUTH_NOT_UNLOCKED;
    }
    if (!AskPin(frontEnd, needPin)) {
        return AUTH_PIN_CANCELLED;
    }
    std::vector<CAuthKey*> again;
    return TryKeys(needPin, again) ? AUTH_UNLOCKED : AUTH_NOT_UNLOCKED;
}

// --- typed secrets

bool CVRAXPortableTivornExtractParam::NeedsCertificate() {
    if (archive.HasPublicKey()) {
        return true;
    }
    for (std::uint32_t kinds : archive.GetMultiAuthKinds()) {
        if ((kinds & MULTIAUTH_PUBLIC_KEY) != 0) {
            return true;
        }
    }
    return false;
}

bool CVRAXPortableTivornExtractParam::TryMultiAuthOnce(std::uint32_t kinds, CAuthKey* key,
                                                       const CStringEncryptBuffer& password,
                                                       const std::vector<std::uint8_t>& hash,
                                                       std::vector<CAuthKey*>& needPin) {
    VRAXLibV3::STL::CMultiAuthParam param;
    param.Create();
    if ((kinds & MULTIAUTH_PASSWORD) != 0) {
        secure::STL::wstring plain;
        password.Get(plain);
        if (plain.empty()) {
            return false;
        }
        param.SetPassword(plain.c_str());
    }
    if ((kinds & MULTIAUTH_FILE_HASH) != 0) {
        if (hash.empty()) {
            return false;
        }
        param.SetFileHash(hash);
    }
    if ((kinds & MULTIAUTH_PUBLIC_KEY) != 0) {
        if (key == nullptr) {
            return false;
        }
        const bool set = WithPrivateKey(key->key, [&](const std::vector<std::uint8_t>& der) {
            param.SetPrivateKey(der.data(), der.size());
            return true;
        });
        if (!set) {
            return false;
        }
    }
    param.SetKinds(kinds);
    if (!archive.UnlockMultiAuth(param)) {
        return false;
    }
    return key == nullptr || CheckPin(*key, needPin);
}

bool CVRAXPortableTivornExtractParam::TryMultiAuth(const std::vector<CAuthKey*>& keys,
                                                   const CStringEncryptBuffer& password,
                                                   const std::vector<std::uint8_t>& hash,
                                                   std::vector<CAuthKey*>& needPin) {
    if (!archive.HasMultiAuthKey()) {
        return false;
    }
    for (std::uint32_t kinds : archive.GetMultiAuthKinds()) {
        if ((kinds & MULTIAUTH_UNSUPPORTED) != 0) {
            continue;
        }
        if ((kinds & MULTIAUTH_PUBLIC_KEY) == 0) {
            if (TryMultiAuthOnce(kinds, nullptr, password, hash, needPin)) {
                return true;
            }
            continue;
        }
        for (CAuthKey* key : keys) {
            if (TryMultiAuthOnce(kinds, key, password, hash, needPin)) {
                return true;
            }
        }
    }
    return false;
}

int CVRAXPortableTivornExtractParam::Authenticate(const CExtractFrontEnd& frontEnd,
                                                  const CStringEncryptBuffer& password,
                                                  const std::vector<std::uint8_t>& hash) {
    CAuthKeyList keys;
    if (NeedsCertificate()) {
        // No certificate at hand is no reason to stop: a container that also has a password
        // or key-file block must still open with the typed secret.
        CollectKeys(keys);
    }
    std::vector<CAuthKey*> all;
    for (auto& key : keys) {
        all.push_back(&key);
    }
    std::vector<CAuthKey*> needPin;
    if (TryMultiAuth(all, password, hash, needPin) || TryKeys(all, needPin)) {
        return AUTH_UNLOCKED;
    }
    {
        secure::STL::wstring plain;
        password.Get(plain);
        if (!plain.empty() && archive.UnlockPassword(plain.c_str())) {
            return AUTH_UNLOCKED;
        }
    }
    if (!hash.empty() && archive.UnlockFileHash(hash)) {
        return AUTH_UNLOCKED;
    }
    if (needPin.empty()) {
        return AUTH_NOT_UNLOCKED;
    }
    if (!AskPin(frontEnd, needPin)) {
        return AUTH_PIN_CANCELLED;
    }
    std::vector<CAuthKey*> again;
    return TryMultiAuth(needPin, password, hash, again) || TryKeys(needPin, again)
               ? AUTH_UNLOCKED
               : AUTH_NOT_UNLOCKED;
}

// --- engine modes

_VRAXV3_EXTRACTOR_FOLDER_MODE CVRAXPortableTivornExtractParam::GetFolderMode() const {
    return CExtractPolicy::FolderMode(options);
}

_VRAXV3_EXTRACTOR_OVERWRITE_MODE CVRAXPortableTivornExtractParam::GetOverwriteMode() const {
    return keepExisting ? VRAXV3_EXTRACTOR_OVERWRITE_KEEP : CExtractPolicy::OverwriteMode(options);
}

} // namespace VRAX::PortableTivorn
