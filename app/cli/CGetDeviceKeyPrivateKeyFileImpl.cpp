#include "app/cli/CGetDeviceKeyPrivateKeyFileImpl.h"

#include <unistd.h>

#include <cstdint>

#include "app/cli/CTerminal.h"
#include "library/utility/CreateObject.h"
#include "library/utility/SecureWipe.h"
#include "library/utility/StringConvert.h"

namespace VRAX::Cli {

CGetDeviceKeyPrivateKeyFileImpl* CGetDeviceKeyPrivateKeyFileImpl::Create(const std::string& path) {
    // Plain read() into wiping storage, so that no stream buffer keeps a copy. A private key is
    // a few KiB; more than the limit is no key, and is not read whole.
    const int fd = CTerminal::OpenForReading(path); // a FIFO's writer is waited for in the read
    if (fd < 0) {
        return nullptr;
    }
    secure::STL::bytes der;
    std::uint8_t chunk[4096];
    ssize_t n = 0;
    bool tooLarge = false;
    while ((n = CTerminal::ReadInterruptibly(fd, chunk, sizeof(chunk))) > 0) {
        if (der.size() + static_cast<std::size_t>(n) > kSizeLimit) {
            tooLarge = true;
            break;
        }
        der.insert(der.end(), chunk, chunk + n);
    }
    VRAXLibV3::utility::SecureWipe(chunk, sizeof(chunk));
    ::close(fd);
    if (n < 0 || tooLarge || der.empty()) {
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
