#include "library/file/posix/CFilePosixImpl.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "library/utility/CExceptionWinImpl.h"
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
    int oflags = O_CLOEXEC;
    const bool read = flags & FILE_OPEN_READ;
    const bool write = flags & FILE_OPEN_WRITE;
    oflags |= (read && write) ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
    switch (flags & FILE_OPEN_ALWAYS) {
    case FILE_OPEN_EXISTING:
        break;
    case FILE_OPEN_CREATE_ALWAYS:
        oflags |= O_CREAT | O_TRUNC;
        break;
    case FILE_OPEN_ALWAYS:
        oflags |= O_CREAT;
        break;
    default:
        m_path.clear();
        Fail(EINVAL, path);
    }
    // Never blocks on open: a FIFO named here is refused below instead of waiting for a writer.
    oflags |= O_NONBLOCK;
    int fd;
    do {
        fd = ::open(utility::ToUtf8(path).c_str(), oflags, 0666);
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

void CFilePosixImpl::Write(const void* buffer, std::uint32_t size) {
    const auto* p = static_cast<const char*>(buffer);
    std::uint32_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(m_fd, p + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno, m_path);
        }
        if (n == 0) {
            Fail(ENOSPC, m_path);
        }
        done += static_cast<std::uint32_t>(n);
    }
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

void CFilePosixImpl::SetLength(std::int64_t size) {
    Seek(size, FILE_SEEK_BEGIN);
    if (::ftruncate(m_fd, static_cast<off_t>(size)) != 0) {
        Fail(errno, m_path);
    }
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

void CFileOperatorPosixImpl::DeleteFile(const std::wstring& path) {
    if (::unlink(utility::ToUtf8(path).c_str()) != 0) {
        Fail(errno, path);
    }
}

void CFileOperatorPosixImpl::ForceDelete(const std::wstring& path) {
    struct stat st {};
    if (::lstat(utility::ToUtf8(path).c_str(), &st) != 0) {
        return;
    }
    // Removing a name needs write access to the folder, not to the file: nothing to clear.
    DeleteFile(path);
}

IFile* CFileCreatorPosixImpl::CreateFile() {
    auto* f = new (std::nothrow) CFilePosixImpl();
    if (f != nullptr) {
        f->AddRef();
    }
    return f;
}

IFileOperator* CFileCreatorPosixImpl::CreateFileOperator() {
    auto* f = new (std::nothrow) CFileOperatorPosixImpl();
    if (f != nullptr) {
        f->AddRef();
    }
    return f;
}

} // namespace VRAXLibV3
