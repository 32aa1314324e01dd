#include "app/crypto/CPosixFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/crypto/CFileException.h"
#include "library/utility/StringConvert.h"

namespace IO::File {

CPosixFile::~CPosixFile() {
    Abort();
}

void CPosixFile::Fail(int error) const {
    throw CFileException(CFileException::CauseFromErrno(error), error, m_path);
}

void CPosixFile::Open(const std::wstring& path, unsigned int mode) {
    Abort();
    m_path = path;
    if (path.empty() || path.find(L'\0') != std::wstring::npos) {
        throw CFileException(FILEEXCEPTION_BAD_PATH, EINVAL, path);
    }
    int flags = O_CLOEXEC;
    if ((mode & FILE_MODE_READ_WRITE) != 0) {
        flags |= O_RDWR;
    } else if ((mode & FILE_MODE_WRITE) != 0) {
        flags |= O_WRONLY;
    } else {
        flags |= O_RDONLY;
    }
    if ((mode & FILE_MODE_CREATE) != 0) {
        flags |= O_CREAT;
        if ((mode & FILE_MODE_CREATE_NEW) != 0) {
            flags |= O_EXCL;
        } else if ((mode & FILE_MODE_NO_TRUNCATE) == 0) {
            flags |= O_TRUNC;
        }
    }
    // A file only read is opened without blocking and must be a regular file: a FIFO or a
    // device in its place would otherwise hang the program or feed it endless data.
    const bool readOnly = (flags & O_ACCMODE) == O_RDONLY && (flags & O_CREAT) == 0;
    if (readOnly) {
        flags |= O_NONBLOCK;
    }
    const std::string native = VRAXLibV3::utility::ToUtf8(path);
    int fd = -1;
    do {
        fd = ::open(native.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        Fail(errno);
    }
    if (readOnly) {
        struct stat status {};
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            const int error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
            ::close(fd);
            throw CFileException(FILEEXCEPTION_ACCESS_DENIED, error, path);
        }
    }
    m_fd = fd;
}

std::size_t CPosixFile::Read(void* buffer, std::size_t length) {
    if (m_fd < 0) {
        Fail(EBADF);
    }
    for (;;) {
        const ssize_t count = ::read(m_fd, buffer, length);
        if (count >= 0) {
            return static_cast<std::size_t>(count);
        }
        if (errno != EINTR) {
            Fail(errno);
        }
    }
}

void CPosixFile::Write(const void* buffer, std::size_t length) {
    if (m_fd < 0) {
        Fail(EBADF);
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    while (length > 0) {
        const ssize_t count = ::write(m_fd, bytes, length);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        if (count == 0) {
            Fail(EIO);
        }
        bytes += count;
        length -= static_cast<std::size_t>(count);
    }
}

void CPosixFile::Flush() {
    if (m_fd < 0) {
        Fail(EBADF);
    }
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
        Fail(errno); // EINVAL/EROFS: the file system has nothing to sync
    }
}

void CPosixFile::Close() {
    if (m_fd < 0) {
        return;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR) {
        Fail(errno); // a late write error (NFS, full disk) surfaces here
    }
}

void CPosixFile::Abort() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace IO::File
