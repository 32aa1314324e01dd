#include "app/usb/CVolumeFile.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

namespace VRAX::USB {

namespace {

class CFd {
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    ~CFd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    int Get() const { return m_fd; }
    void Reset(int fd) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = fd;
    }

private:
    int m_fd;
};

constexpr int READ_FLAGS = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
// Names are resolved to O_PATH descriptors: they reach a file without opening it, so a device
// node or a FIFO placed on a memory is looked at (fstat) but never opened.
constexpr int PATH_FLAGS = O_PATH | O_CLOEXEC;

// Resolves relativePath beneath folder.
int OpenBeneath(int folder, const std::string& relativePath, bool& confined) {
    open_how how{};
    how.flags = static_cast<std::uint64_t>(PATH_FLAGS);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS;
    long fd = 0;
    do {
        fd = ::syscall(SYS_openat2, folder, relativePath.c_str(), &how, sizeof(how));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == ENOSYS) {
        confined = false;
    }
    return fd < 0 ? -1 : static_cast<int>(fd);
}

// Without openat2: one component at a time, no link followed.
int OpenNoLinks(int folder, const std::string& relativePath) {
    CFd current(::dup(folder));
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relativePath.find('/', start);
        const std::string part = relativePath.substr(
            start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty() || part == "." || part == "..") {
            return -1;
        }
        const bool last = slash == std::string::npos;
        const int fd = ::openat(current.Get(), part.c_str(),
                                PATH_FLAGS | O_NOFOLLOW | (last ? 0 : O_DIRECTORY));
        if (fd < 0) {
            return -1;
        }
        if (last) {
            return fd;
        }
        current.Reset(fd);
        start = slash + 1;
    }
}

// Opens for reading the very file an O_PATH descriptor names (through its /proc link), without
// updating its access time where the system allows (not for a file the process does not own).
int OpenResolved(int pathFd) {
    const std::string link = "/proc/self/fd/" + std::to_string(pathFd);
    for (const int noAtime : {O_NOATIME, 0}) {
        const int fd = ::open(link.c_str(), READ_FLAGS | noAtime);
        if (fd >= 0 || errno != EPERM) {
            return fd;
        }
    }
    return -1;
}

} // namespace

bool CVolumeFile::Read(const std::string& mountPoint, const std::string& relativePath,
                       std::size_t maxSize, secure::STL::bytes& content) {
    content.clear();
    if (mountPoint.empty() || relativePath.empty() || relativePath.front() == '/') {
        return false;
    }
    const CFd folder(::open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) {
        return false;
    }
    bool confined = true;
    CFd found(OpenBeneath(folder.Get(), relativePath, confined));
    if (found.Get() < 0 && !confined) {
        found.Reset(OpenNoLinks(folder.Get(), relativePath));
    }
    if (found.Get() < 0) {
        return false;
    }
    struct stat status {};
    if (::fstat(found.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<std::uint64_t>(status.st_size) > maxSize) {
        return false;
    }
    const CFd file(OpenResolved(found.Get()));
    struct stat opened {};
    if (file.Get() < 0 || ::fstat(file.Get(), &opened) != 0 || opened.st_dev != status.st_dev ||
        opened.st_ino != status.st_ino) {
        return false;
    }
    content.resize(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::read(file.Get(), content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break; // shorter than it said: take what is there
        }
        done += static_cast<std::size_t>(n);
    }
    content.resize(done);
    // A file that grew while being read is not the small file it claimed to be.
    std::uint8_t extra = 0;
    if (::read(file.Get(), &extra, 1) > 0) {
        content.clear();
        return false;
    }
    return true;
}

} // namespace VRAX::USB
