#include "app/launch/CLockTargetFileImpl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "app/launch/CFolderAccess.h"
#include "library/utility/CreateObject.h"
#include "library/utility/StringConvert.h"

namespace VRAX::SyncObject {

namespace {

constexpr char LOCK_BYTE = 0x30;

// type: F_WRLCK for a holder that may write the file, F_RDLCK for one that may only read it.
bool LockWholeFile(int fd, short type) {
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    whole.l_start = 0;
    whole.l_len = 0; // to the end, however long the file grows
    return ::fcntl(fd, F_SETLK, &whole) == 0;
}

void UnlockWholeFile(int fd) {
    struct flock whole {};
    whole.l_type = F_UNLCK;
    whole.l_whence = SEEK_SET;
    ::fcntl(fd, F_SETLK, &whole);
}

} // namespace

CLockTargetFileImpl* CLockTargetFileImpl::Create() {
    return utility::CreateObject<CLockTargetFileImpl>();
}

CLockTargetFileImpl::~CLockTargetFileImpl() {
    Unlock();
}

void CLockTargetFileImpl::Init(const std::wstring& path, std::int32_t timeoutMs,
                               std::int32_t tolerance) {
    Unlock();
    m_path = VRAXLibV3::utility::ToUtf8(path);
    m_timeoutMs = timeoutMs;
    m_tolerance = tolerance;
}

bool CLockTargetFileImpl::Lock() {
    Unlock();
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        switch (TryLock()) {
        case CAttempt::TAKEN:
            return true;
        case CAttempt::UNLOCKABLE:
            if (m_tolerance == 1) {
                return true;
            }
            break;
        case CAttempt::BUSY:
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(m_timeoutMs)) {
            return false;
        }
    }
}

CLockTargetFileImpl::CAttempt CLockTargetFileImpl::TryLock() {
    if (m_path.empty()) {
        return CAttempt::UNLOCKABLE;
    }
    constexpr int FLAGS = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    // Not truncated on open: the holder's byte must survive a failed attempt.
    int fd = ::open(m_path.c_str(), O_RDWR | FLAGS);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_EXCL | FLAGS, 0600);
        if (fd >= 0) {
            Launch::CFolderAccess::GiveToFile(fd, Launch::CFolderAccess::FolderOf(m_path));
        } else if (errno == EEXIST) {
            return CAttempt::BUSY; // another copy created it just now: look again
        }
    }
    // A file this user may only read (another user's, or on a read-only medium) still tells
    // whether someone holds it: a read lock is refused while a write lock is held, and keeps a
    // writer out while this copy runs.
    bool shared = false;
    if (fd < 0 && (errno == EACCES || errno == EROFS)) {
        fd = ::open(m_path.c_str(), O_RDONLY | FLAGS);
        shared = true;
    }
    // A file this user cannot open at all in a folder this user may write was made by a copy
    // of another user that could not give it the folder's access (or is just giving it): it
    // counts as held, since running beside that copy is what the lock is there to prevent.
    if (fd < 0 && errno == EACCES &&
        Launch::CFolderAccess::MayWriteInto(Launch::CFolderAccess::FolderOf(m_path))) {
        return CAttempt::BUSY;
    }
    if (fd < 0) {
        return CAttempt::UNLOCKABLE;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return CAttempt::UNLOCKABLE;
    }
    if (!LockWholeFile(fd, shared ? F_RDLCK : F_WRLCK)) {
        const int error = errno;
        ::close(fd);
        return error == EACCES || error == EAGAIN ? CAttempt::BUSY : CAttempt::UNLOCKABLE;
    }
    // The holder before us may have removed the file between our open and our lock; a lock on a
    // removed file guards nothing, so start again on the file now at the path.
    struct stat named {};
    if (::stat(m_path.c_str(), &named) != 0 || opened.st_dev != named.st_dev ||
        opened.st_ino != named.st_ino) {
        ::close(fd);
        return CAttempt::BUSY;
    }
    if (!shared && (::ftruncate(fd, 0) != 0 || ::write(fd, &LOCK_BYTE, 1) != 1)) {
        // Locked, but the folder is full or the like: the lock itself still holds.
    }
    m_fd = fd;
    m_shared = shared;
    return CAttempt::TAKEN;
}

bool CLockTargetFileImpl::Unlock() {
    if (m_fd < 0) {
        return true;
    }
    // Removed while still locked, so that nobody takes a lock on a file about to disappear
    // without noticing (TryLock compares the file it locked with the one at the path). A copy
    // that could only read it leaves it to its writers.
    if (!m_shared) {
        ::unlink(m_path.c_str());
    }
    UnlockWholeFile(m_fd);
    ::close(m_fd);
    m_fd = -1;
    return true;
}

bool CLockTargetFileImpl::IsHeldElsewhere(const std::wstring& path) {
    const std::string native = VRAXLibV3::utility::ToUtf8(path);
    const int fd =
        ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat opened {};
    struct flock whole {};
    whole.l_type = F_RDLCK; // conflicts with a holder's write lock only
    whole.l_whence = SEEK_SET;
    const bool held = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                      ::fcntl(fd, F_GETLK, &whole) == 0 && whole.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

} // namespace VRAX::SyncObject
