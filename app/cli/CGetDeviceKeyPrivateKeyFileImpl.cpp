#include "app/cli/CGetDeviceKeyPrivateKeyFileImpl.h"

#include <fstream>
#include <iterator>

#include "library/utility/CreateObject.h"
#include "library/utility/StringConvert.h"

namespace VRAX::Cli {

CGetDeviceKeyPrivateKeyFileImpl* CGetDeviceKeyPrivateKeyFileImpl::Create(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    secure::STL::bytes der{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (der.empty()) {
        return nullptr;
    }
    CKey key;
    key.GetPrivateKey().Set(der);
    const auto slash = path.rfind('/');
    key.GetProperty().name =
        VRAXLibV3::utility::FromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
    return utility::CreateObject<CGetDeviceKeyPrivateKeyFileImpl>(
        CDeviceKey(key, CDeviceKey::DEVICEKEY_SOURCE_THIS_PC));
}

bool CGetDeviceKeyPrivateKeyFileImpl::GetDeviceKey(CDeviceKeyList& list) {
    list.push_back(m_key);
    return true;
}

} // namespace VRAX::Cli
