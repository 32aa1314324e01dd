#include "app/launch/CNamedMutexPosixImpl.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "library/utility/CreateObject.h"
#include "library/utility/StringConvert.h"

namespace VRAX::SyncObject {

CNamedMutexPosixImpl* CNamedMutexPosixImpl::Create(const std::wstring& path) {
    return utility::CreateObject<CNamedMutexPosixImpl>(VRAXLibV3::utility::ToUtf8(path));
}

CNamedMutexPosixImpl::~CNamedMutexPosixImpl() {
    Unlock();
}

CNamedMutexPosixImpl::LOCK_RESULT CNamedMutexPosixImpl::Lock(std::int32_t timeoutMs) {
    if (m_fd >= 0) {
        return MUTEX_LOCKED;
    }
    // The file stays in place between holders: removing it would let two processes lock two
    // different files of the same name.
    const int fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return MUTEX_UNUSABLE;
    }
    // Only a file of this user is a lock of this user: one another user made can be held by
    // that user for ever.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        ::close(fd);
        return MUTEX_UNUSABLE;
    }
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            m_fd = fd;
            return MUTEX_LOCKED;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            ::close(fd);
            return MUTEX_UNUSABLE;
        }
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeoutMs)) {
            ::close(fd);
            return MUTEX_TIMEOUT;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void CNamedMutexPosixImpl::Unlock() {
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace VRAX::SyncObject
