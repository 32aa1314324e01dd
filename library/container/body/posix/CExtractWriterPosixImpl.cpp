#include "library/container/body/posix/CExtractWriterPosixImpl.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/container/format/CException.h"
#include "library/utility/CExceptionWinImpl.h"
#include "library/utility/ExceptionDiscard.h"
#include "library/utility/StringConvert.h"

namespace VRAXLibV3::OVFile {

namespace {

// 100-ns units between 1601-01-01 and 1970-01-01.
constexpr std::int64_t UNIX_EPOCH_FILETIME = 116444736000000000ll;

timespec ToTimespec(std::uint64_t fileTime) {
    timespec ts{};
    if (fileTime == 0) {
        ts.tv_nsec = UTIME_OMIT; // no time stored: leave it as the system set it
        return ts;
    }
    // Any 64-bit value may be stored: the difference is taken without leaving its range.
    const auto epoch = static_cast<std::uint64_t>(UNIX_EPOCH_FILETIME);
    std::int64_t seconds = 0;
    std::int64_t rest = 0;
    if (fileTime >= epoch) {
        seconds = static_cast<std::int64_t>((fileTime - epoch) / 10000000);
        rest = static_cast<std::int64_t>((fileTime - epoch) % 10000000);
    } else {
        const auto units = -static_cast<std::int64_t>(epoch - fileTime);
        seconds = units / 10000000;
        rest = units % 10000000;
        if (rest < 0) {
            rest += 10000000;
            --seconds;
        }
    }
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>(rest * 100);
    return ts;
}

std::uint64_t ToFileTime(const statx_timestamp& ts) {
    return static_cast<std::uint64_t>(ts.tv_sec * 10000000ll + ts.tv_nsec / 100 +
                                      UNIX_EPOCH_FILETIME);
}

int OpenChildFolder(int parent, const std::string& name) {
    int fd;
    do {
        fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void CloseFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

CExtractWriterPosixImpl::~CExtractWriterPosixImpl() {
    CloseFileAfterError();
    ResetParent();
    CloseFd(m_baseFd);
}

void CExtractWriterPosixImpl::Fail() const {
    Exception::ThrowLastError(m_item != nullptr ? m_item->path : m_basePath);
}

CFileExtractorData& CExtractWriterPosixImpl::Item() const {
    if (m_item == nullptr || m_names.empty()) {
        ThrowException(OVFILE_E_INTERNAL);
    }
    return *m_item;
}

void CExtractWriterPosixImpl::ResetParent() {
    CloseFd(m_parentFd);
    m_parentNames.clear();
}

void CExtractWriterPosixImpl::CreateBaseFolder(const std::wstring& path) {
    std::wstring trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == L'/') {
        trimmed.pop_back();
    }
    const auto slash = trimmed.rfind(L'/');
    const std::wstring parent = slash == std::wstring::npos ? L"" : trimmed.substr(0, slash);
    const std::wstring name = slash == std::wstring::npos ? trimmed : trimmed.substr(slash + 1);
    std::wstring currentBase = m_basePath;
    while (currentBase.size() > 1 && currentBase.back() == L'/') {
        currentBase.pop_back();
    }

    int fd = -1;
    if (m_baseFd >= 0 && parent == currentBase && !name.empty() && name != L"." && name != L"..") {
        // A folder inside the current base: never through a link found there.
        const std::string child = utility::ToUtf8(name);
        if (::mkdirat(m_baseFd, child.c_str(), 0777) != 0 && errno != EEXIST) {
            Exception::ThrowLastError(path);
        }
        fd = OpenChildFolder(m_baseFd, child);
    } else {
        const std::string native = utility::ToUtf8(trimmed);
        if (trimmed != L"/" && ::mkdir(native.c_str(), 0777) != 0 && errno != EEXIST) {
            Exception::ThrowLastError(path);
        }
        fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) {
        Exception::ThrowLastError(path);
    }
    ResetParent();
    CloseFd(m_baseFd);
    m_baseFd = fd;
    m_basePath = path;
}

int CExtractWriterPosixImpl::OpenFolder(const std::vector<std::string>& names, std::size_t count,
                                        bool create) const {
    int dir = ::dup(m_baseFd);
    if (dir < 0) {
        Fail();
    }
    for (std::size_t i = 0; i < count; ++i) {
        int next = OpenChildFolder(dir, names[i]);
        if (next < 0 && errno == ENOENT && create) {
            if (::mkdirat(dir, names[i].c_str(), 0777) != 0 && errno != EEXIST) {
                const int error = errno;
                ::close(dir);
                errno = error;
                Fail();
            }
            next = OpenChildFolder(dir, names[i]);
        }
        const int error = errno;
        ::close(dir);
        if (next < 0) {
            if (error == ENOENT && !create) {
                return -1;
            }
            errno = error; // ELOOP or ENOTDIR: a link or a file where a folder belongs
            Fail();
        }
        dir = next;
    }
    return dir;
}

int CExtractWriterPosixImpl::ParentFolder(bool create) {
    if (m_baseFd < 0) {
        ThrowException(OVFILE_E_INTERNAL);
    }
    const std::size_t count = m_names.size() - 1;
    if (m_parentFd >= 0 && m_parentNames.size() == count &&
        std::equal(m_parentNames.begin(), m_parentNames.end(), m_names.begin())) {
        return m_parentFd;
    }
    const int fd = OpenFolder(m_names, count, create);
    if (fd < 0) {
        return -1;
    }
    ResetParent();
    m_parentFd = fd;
    m_parentNames.assign(m_names.begin(), m_names.begin() + static_cast<std::ptrdiff_t>(count));
    return m_parentFd;
}

void CExtractWriterPosixImpl::SetItem(CFileExtractorData* item) {
    m_item = item;
    m_names.clear();
    if (item == nullptr) {
        return;
    }
    for (const auto& name : item->relative) {
        m_names.push_back(utility::ToUtf8(name));
    }
    item->existing.reset();
    if (m_names.empty()) {
        return;
    }
    const int parent = ParentFolder(false);
    if (parent < 0) {
        return;
    }
    struct statx st {};
    if (::statx(parent, m_names.back().c_str(), AT_SYMLINK_NOFOLLOW,
                STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
        if (errno == ENOENT) {
            return;
        }
        Fail();
    }
    CExistingItemData existing;
    existing.folder = S_ISDIR(st.stx_mode);
    auto& record = existing.record;
    record.attributes = existing.folder ? OVFILE_ATTRIBUTE_DIRECTORY : OVFILE_ATTRIBUTE_ARCHIVE;
    if ((st.stx_mode & 0222) == 0) {
        record.attributes |= OVFILE_ATTRIBUTE_READONLY;
    }
    record.writeTime = ToFileTime(st.stx_mtime);
    record.accessTime = ToFileTime(st.stx_atime);
    record.creationTime =
        ToFileTime((st.stx_mask & STATX_BTIME) != 0 ? st.stx_btime : st.stx_ctime);
    if (!existing.folder) {
        record.sizeHigh = static_cast<std::uint32_t>(st.stx_size >> 32);
        record.sizeLow = static_cast<std::uint32_t>(st.stx_size);
    }
    item->existing = existing;
}

void CExtractWriterPosixImpl::CreateFolder() {
    CFileExtractorData& item = Item();
    const int parent = ParentFolder(true);
    const std::string& name = m_names.back();
    if (::mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST) {
        Fail();
    }
    int fd = OpenChildFolder(parent, name);
    if (fd < 0) {
        Fail(); // a link or a file stands where the folder belongs
    }
    ::close(fd);
    // Read-only is not applied to a folder: its own content could not be written then.
    const CWinFileAttributeData record = item.Record();
    m_folders.push_back({m_names, record.accessTime, record.writeTime});
}

void CExtractWriterPosixImpl::CreateFile() {
    CFileExtractorData& item = Item();
    CloseFileAfterError();
    const int parent = ParentFolder(true);
    m_replacing = item.existing.has_value();
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    if (!m_replacing) {
        m_writing = m_names.back();
        m_fd = ::openat(parent, m_writing.c_str(), flags, 0666);
        if (m_fd < 0 && errno == EEXIST) {
            m_replacing = true; // appeared since the item was set
        } else if (m_fd < 0) {
            Fail();
        }
    }
    if (m_replacing) {
        static std::uint32_t counter = 0;
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            char name[64];
            std::snprintf(name, sizeof name, ".tivorn-%d-%u.part", static_cast<int>(::getpid()),
                          ++counter);
            m_writing = name;
            m_fd = ::openat(parent, m_writing.c_str(), flags, 0666);
            if (m_fd < 0 && errno != EEXIST) {
                break;
            }
        }
        if (m_fd < 0) {
            m_writing.clear();
            Fail();
        }
    }
    const std::uint64_t size = item.FileSize();
    if (size != 0) {
        int result;
        do {
            result = ::posix_fallocate(m_fd, 0, static_cast<off_t>(size));
        } while (result == EINTR);
        if (result != 0 && result != EOPNOTSUPP && result != EINVAL) {
            errno = result;
            const int error = errno;
            CloseFileAfterError();
            errno = error;
            Fail();
        }
    }
}

void CExtractWriterPosixImpl::Write(const void* data, std::size_t size) {
    if (m_fd < 0) {
        ThrowException(OVFILE_E_INTERNAL);
    }
    const auto* at = static_cast<const std::uint8_t*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, at, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            Fail();
        }
        if (n == 0) {
            errno = ENOSPC;
            Fail();
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
}

void CExtractWriterPosixImpl::CloseFile() {
    CFileExtractorData& item = Item();
    if (m_fd < 0) {
        ThrowException(OVFILE_E_INTERNAL);
    }
    const CWinFileAttributeData record = item.Record();
    const timespec times[2] = {ToTimespec(record.accessTime), ToTimespec(record.writeTime)};
    if (::futimens(m_fd, times) != 0) {
        Fail();
    }
    if (record.attributes & OVFILE_ATTRIBUTE_READONLY) {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0 || ::fchmod(m_fd, st.st_mode & 07555) != 0) {
            Fail();
        }
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlinkat(m_parentFd, m_writing.c_str(), 0);
        m_writing.clear();
        errno = error;
        Fail();
    }
    if (m_replacing &&
        ::renameat(m_parentFd, m_writing.c_str(), m_parentFd, m_names.back().c_str()) != 0) {
        const int error = errno;
        ::unlinkat(m_parentFd, m_writing.c_str(), 0);
        m_writing.clear();
        errno = error;
        Fail();
    }
    m_writing.clear();
}

void CExtractWriterPosixImpl::CloseFileAfterError() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_writing.empty() && m_parentFd >= 0) {
        ::unlinkat(m_parentFd, m_writing.c_str(), 0);
    }
    m_writing.clear();
}

void CExtractWriterPosixImpl::Finish() {
    if (m_baseFd < 0) {
        return;
    }
    std::stable_sort(m_folders.begin(), m_folders.end(), [](const CFolder& a, const CFolder& b) {
        return a.names.size() > b.names.size();
    });
    for (const auto& folder : m_folders) {
        try {
            const int fd = OpenFolder(folder.names, folder.names.size(), false);
            if (fd >= 0) {
                const timespec times[2] = {ToTimespec(folder.accessTime),
                                           ToTimespec(folder.writeTime)};
                ::futimens(fd, times);
                ::close(fd);
            }
        } catch (...) {
            Exception::DiscardCurrentException(); // releases it; folder times are best effort
        }
    }
    m_folders.clear();
}

} // namespace VRAXLibV3::OVFile
