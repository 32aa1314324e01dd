#include "app/keys/CIDRegisterFileImpl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "library/utility/CreateObject.h"
#include "library/utility/StringConvert.h"

namespace VRAX::UserKey {

CIDRegisterFileImpl* CIDRegisterFileImpl::Create(std::wstring path) {
    return utility::CreateObject<CIDRegisterFileImpl>(std::move(path));
}

bool CIDRegisterFileImpl::QueryID(secure::STL::bytes& id) {
    id.clear();
    const std::string native = VRAXLibV3::utility::ToUtf8(m_path);
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    // One byte more than an ID, so that a longer file is told apart from a 16-byte one.
    secure::STL::bytes content(ID_LENGTH + 1, 0);
    std::size_t filled = 0;
    while (ok && filled < content.size()) {
        const ssize_t count = ::read(fd, content.data() + filled, content.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ok = false;
        } else if (count == 0) {
            break;
        } else {
            filled += static_cast<std::size_t>(count);
        }
    }
    ::close(fd);
    if (!ok || filled != ID_LENGTH) {
        return false;
    }
    id.assign(content.begin(), content.begin() + ID_LENGTH);
    return true;
}

} // namespace VRAX::UserKey
