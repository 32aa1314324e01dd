#include "library/file/posix/CFilePosixImpl.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/utility/CExceptionWinImpl.h"
#include "library/utility/CreateObject.h"
#include "library/utility/StringConvert.h"

namespace VRAXLibV3 {

namespace {

[[noreturn]] void Fail(int code, const std::wstring& path) {
    Exception::ThrowWin32(static_cast<std::uint32_t>(code), path);
}

} // namespace

CFilePosixImpl::~CFilePosixImpl() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

int CFilePosixImpl::Open(const std::wstring& path, std::uint32_t flags) {
    Close();
    m_path = path;
    if ((flags & FILE_OPEN_DISPOSITION) != FILE_OPEN_EXISTING) {
        m_path.clear();
        Fail(EINVAL, path);
    }
    // Never blocks on open: a FIFO named here is refused below instead of waiting for a writer.
    int fd;
    do {
        fd = ::open(utility::ToUtf8(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int code = errno;
        m_path.clear();
        Fail(code, path);
    }
    // A folder is not a file here, as on the platform this format comes from; nor is a FIFO
    // or a socket. Other files (devices included) are read as usual, with blocking reads.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) ||
        S_ISSOCK(st.st_mode)) {
        const int code = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        m_path.clear();
        Fail(code, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    m_fd = fd;
    return fd;
}

void CFilePosixImpl::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_path.clear();
}

std::uint32_t CFilePosixImpl::Read(void* buffer, std::uint32_t size) {
    auto* p = static_cast<char*>(buffer);
    std::uint32_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(m_fd, p + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno, m_path);
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::uint32_t>(n);
    }
    return done;
}

std::int64_t CFilePosixImpl::Seek(std::int64_t offset, std::uint32_t method) {
    int whence = SEEK_SET;
    if (method == FILE_SEEK_CURRENT) {
        whence = SEEK_CUR;
    } else if (method == FILE_SEEK_END) {
        whence = SEEK_END;
    }
    const off_t pos = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        Fail(errno, m_path);
    }
    return pos;
}

std::int64_t CFilePosixImpl::GetSize() {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        Fail(errno, m_path);
    }
    return st.st_size;
}

void CFilePosixImpl::GetHandle(int* handle, std::uint32_t kind) const {
    if (kind != FILE_HANDLE_KIND_NATIVE || handle == nullptr) {
        Fail(EINVAL, m_path);
    }
    *handle = m_fd;
}

IFile* CFileCreatorPosixImpl::CreateFile() {
    return utility::CreateObject<CFilePosixImpl>();
}

} // namespace VRAXLibV3
