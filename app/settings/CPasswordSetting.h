#pragma once
#include <cstdint>
#include <string>

#include "app/crypto/CEncryptBuffer.h"
#include "app/crypto/SecureAllocator.h"
#include "app/settings/SettingSwitch.h"

namespace VRAX::PortableTivorn {

// The optional password that guards the settings dialog, with a reminder comment. The password
// is held only as ciphertext under the settings-password memory key; that ciphertext is also
// what the settings document stores.
class CPasswordSetting {
public:
    CPasswordSetting();
    CPasswordSetting(const CPasswordSetting& other) = default;
    // Re-encrypts the password under this object's own buffer key.
    CPasswordSetting& operator=(const CPasswordSetting& other) = default;
    virtual ~CPasswordSetting() = default;

    SETTING_SWITCH GetUsePassword() const { return m_usePassword; }
    void SetUsePassword(SETTING_SWITCH use) { m_usePassword = use; }
    const std::wstring& GetComment() const { return m_comment; }
    void SetComment(std::wstring comment) { m_comment = std::move(comment); }

    // The password, decrypted into wiping storage; an empty password reads back empty.
    void GetPassword(secure::STL::wstring& out) const { m_password.Get(out); }
    void SetPassword(const secure::STL::wstring& password) { m_password.Set(password); }
    // True when candidate equals the stored password (an empty candidate matches only an empty
    // password). The stored value is plain only inside this call.
    bool ComparePassword(const secure::STL::wstring& candidate) const;

    const secure::CWStringEncryptBuffer& GetPasswordBuffer() const { return m_password; }
    secure::CWStringEncryptBuffer& GetPasswordBuffer() { return m_password; }

private:
    SETTING_SWITCH m_usePassword = SETTING_OFF;
    secure::CWStringEncryptBuffer m_password;
    std::wstring m_comment;
};

} // namespace VRAX::PortableTivorn
