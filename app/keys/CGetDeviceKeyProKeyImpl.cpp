#include "app/keys/CGetDeviceKeyProKeyImpl.h"

#include "app/keys/CKeyFile.h"
#include "library/utility/CreateObject.h"

namespace VRAX {

CGetDeviceKeyProKeyImpl* CGetDeviceKeyProKeyImpl::Create(TGetFileKey getFileKey,
                                                         std::wstring keyFilePath) {
    return utility::CreateObject<CGetDeviceKeyProKeyImpl>(std::move(getFileKey),
                                                          std::move(keyFilePath));
}

bool CGetDeviceKeyProKeyImpl::GetDeviceKey(CDeviceKeyList& list) {
    try {
        secure::STL::bytes fileKey;
        m_getFileKey(fileKey);
        IO::CKeyFile file(m_keyFilePath, fileKey);
        CKey key;
        // Only a certificate that passed every check is offered; what a rejected document
        // left behind is never appended.
        if (!file.ReadKey(key)) {
            return false;
        }
        list.emplace_back(key, CDeviceKey::DEVICEKEY_SOURCE_THIS_PC);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace VRAX
