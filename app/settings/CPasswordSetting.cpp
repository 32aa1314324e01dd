#include "app/settings/CPasswordSetting.h"

#include "app/crypto/ProgramKeys.h"
#include "library/utility/SecureWipe.h"

namespace VRAX::PortableTivorn {

CPasswordSetting::CPasswordSetting() {
    m_password.SetKey(ProgramKeys::SETTING_PASSWORD_MEMORY_KEY, ProgramKeys::KEY_LENGTH);
    m_password.SetIV(ProgramKeys::SETTING_PASSWORD_MEMORY_IV, ProgramKeys::IV_LENGTH);
}

bool CPasswordSetting::ComparePassword(const secure::STL::wstring& candidate) const {
    secure::STL::wstring stored;
    m_password.Get(stored);
    return stored.size() == candidate.size() &&
           VRAXLibV3::utility::EqualConstantTime(stored.data(), candidate.data(),
                                                 stored.size() * sizeof(wchar_t));
}

} // namespace VRAX::PortableTivorn
