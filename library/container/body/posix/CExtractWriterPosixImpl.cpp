#include "library/container/body/posix/CExtractWriterPosixImpl.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/container/format/CException.h"
#include "library/utility/CExceptionWinImpl.h"
#include "library/utility/ExceptionDiscard.h"
#include "library/utility/FileTime.h"
#include "library/utility/StringConvert.h"

namespace VRAXLibV3::OVFile {

namespace {

timespec ToTimespec(std::uint64_t fileTime) {
    timespec ts{};
    if (fileTime == 0) {
        ts.tv_nsec = UTIME_OMIT; // no time stored: leave it as the system set it
        return ts;
    }
    const utility::CUnixTime time = utility::FileTimeToUnix(fileTime);
    ts.tv_sec = static_cast<time_t>(time.seconds);
    ts.tv_nsec = static_cast<long>(time.nanoseconds);
    return ts;
}

std::uint64_t ToFileTime(const statx_timestamp& ts) {
    return utility::UnixToFileTime(ts.tv_sec, ts.tv_nsec);
}

// Compressed bodies get their space in steps as their data arrives: a damaged body must be
// reported as damage, not as a disk too small for the size it claims. Files smaller than one
// step (one chunk of the body pipeline) get none: for them the reservation costs a call and
// gains nothing.
constexpr std::uint64_t RESERVE_STEP = 1u << 20;

// The name filter: 2^22 bits (512 KiB) whatever the item count. A false hit only costs the
// look-up that the filter saves otherwise.
constexpr std::size_t NAME_FILTER_BITS = std::size_t{1} << 22;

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

// 32-bit FNV-1a.
std::uint32_t Hash(const char* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ static_cast<unsigned char>(data[i])) * 16777619u;
    }
    return hash;
}

// The filter bit of a name in a folder.
std::size_t NameBit(const CItemPathNode& node) {
    std::uint64_t hash = 14695981039346656037ull; // 64-bit FNV-1a over the folder and the name
    const auto parent = reinterpret_cast<std::uintptr_t>(node.parent);
    for (std::size_t i = 0; i < sizeof parent; ++i) {
        hash = (hash ^ ((parent >> (8 * i)) & 0xFF)) * 1099511628211ull;
    }
    for (const char c : node.nativeName) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    }
    return static_cast<std::size_t>((hash ^ (hash >> 29)) % NAME_FILTER_BITS);
}

// Tells this machine's temporaries from those another machine writes into a shared folder.
std::uint32_t MachineTag() {
    static const std::uint32_t tag = [] {
        char text[256] = {};
        ssize_t length = -1;
        const int fd = ::open("/etc/machine-id", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            struct stat st {};
            if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
                length = ::read(fd, text, sizeof text);
            }
            ::close(fd);
        }
        if (length <= 0) {
            length = ::gethostname(text, sizeof text - 1) == 0
                         ? static_cast<ssize_t>(std::strlen(text))
                         : 0;
        }
        return Hash(text, static_cast<std::size_t>(length));
    }();
    return tag;
}

// The process id in a temporary file name of this machine, or 0 when name is not one.
pid_t TemporaryOwner(const char* name) {
    char tag[9] = {};
    unsigned long pid = 0;
    unsigned long counter = 0;
    int end = 0;
    const std::size_t prefix = std::strlen(CExtractWriterPosixImpl::TEMPORARY_PREFIX);
    if (std::strncmp(name, CExtractWriterPosixImpl::TEMPORARY_PREFIX, prefix) != 0 ||
        std::sscanf(name + prefix, "%8[0-9a-f]-%lu-%lu.part%n", tag, &pid, &counter, &end) != 3 ||
        end == 0 || name[prefix + static_cast<std::size_t>(end)] != '\0') {
        return 0;
    }
    char ours[9];
    std::snprintf(ours, sizeof ours, "%08x", MachineTag());
    if (std::strcmp(tag, ours) != 0 || pid == 0 || pid > 0x7FFFFFFF) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

// Whether unnamed files can surely be given a name: through /proc/self/fd any user can (linking
// the descriptor directly needs a recent kernel or a capability).
bool CanNameUnnamedFiles() {
    static const bool available = ::access("/proc/self/fd", X_OK) == 0;
    return available;
}

// Gives the unnamed file fd a name in folder: directly where the kernel lets this process
// (recent kernels, or the capability), else through its /proc path (one more path walk).
int LinkUnnamed(int fd, int folder, const char* name) {
    static std::atomic<bool> direct{true};
    if (direct.load(std::memory_order_relaxed)) {
        if (::linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0) {
            return 0;
        }
        if (errno != ENOENT && errno != EPERM) {
            return -1;
        }
        direct.store(false, std::memory_order_relaxed);
    }
    char self[48];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    return ::linkat(AT_FDCWD, self, folder, name, AT_SYMLINK_FOLLOW);
}

// How many folder levels keep a descriptor: a small share of the process's limit.
std::size_t WindowSize() {
    rlimit limit{};
    std::uint64_t open = 1024;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        open = limit.rlim_cur;
    }
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(open / 16, 4, 128));
}

} // namespace

CExtractWriterPosixImpl::CExtractWriterPosixImpl(bool replaceFiles)
    : m_replaceFiles(replaceFiles), m_pid(::getpid()), m_unnamedFiles(CanNameUnnamedFiles()),
      m_window(WindowSize()), m_spacing(WindowSize()) {}

CExtractWriterPosixImpl::~CExtractWriterPosixImpl() {
    CloseFileAfterError();
    DropLevels();
    CloseFd(m_baseFd);
}

void CExtractWriterPosixImpl::Fail() const {
    const int error = errno;
    const std::wstring path = m_item != nullptr ? m_item->Path() : m_basePath;
    errno = error;
    Exception::ThrowLastError(path);
}

void CExtractWriterPosixImpl::FailAt(const CItemPathNode& node) const {
    const int error = errno;
    const std::wstring path = CItemPathTree::Path(m_basePath, node);
    errno = error;
    Exception::ThrowLastError(path);
}

CFileExtractorData& CExtractWriterPosixImpl::Item() const {
    if (m_item == nullptr || m_item->node == nullptr) {
        ThrowException(OVFILE_E_INTERNAL);
    }
    return *m_item;
}

bool CExtractWriterPosixImpl::Keeps(std::size_t level, std::size_t top) const {
    return level + m_window >= top || (level + 1) % m_spacing == 0;
}

void CExtractWriterPosixImpl::CloseLevel(std::size_t index) {
    CloseFd(m_levels[index].fd);
}

bool CExtractWriterPosixImpl::Made(const CItemPathNode* folder) const {
    return folder == nullptr ? m_baseMade : m_made.count(folder) != 0;
}

void CExtractWriterPosixImpl::NoteName(const CItemPathNode& node) {
    if (!Made(node.parent)) {
        return;
    }
    if (!m_names) {
        // From calloc: fresh pages of the system, zero without being written, so a run of a
        // few items does not pay for the whole filter.
        m_names.reset(
            static_cast<std::uint64_t*>(std::calloc(NAME_FILTER_BITS / 64, sizeof(std::uint64_t))));
        if (!m_names) {
            throw std::bad_alloc();
        }
    }
    const std::size_t bit = NameBit(node);
    m_names[bit / 64] |= std::uint64_t{1} << (bit % 64);
}

bool CExtractWriterPosixImpl::MayExist(const CItemPathNode& node) const {
    if (!Made(node.parent)) {
        return true;
    }
    if (!m_names) {
        return false;
    }
    const std::size_t bit = NameBit(node);
    return (m_names[bit / 64] >> (bit % 64) & 1) != 0;
}

void CExtractWriterPosixImpl::Touch() {
    if (!m_levels.empty() && m_levels.back().times != nullptr) {
        m_levels.back().timesDue = true;
    }
}

void CExtractWriterPosixImpl::ApplyTimes(std::size_t index) noexcept {
    CLevel& level = m_levels[index];
    if (!level.timesDue) {
        return;
    }
    level.timesDue = false;
    const timespec times[2] = {ToTimespec(level.times->accessTime),
                               ToTimespec(level.times->writeTime)};
    if (level.fd >= 0) {
        ::futimens(level.fd, times);
        return;
    }
    try {
        const int parent = index == 0 ? m_baseFd : LevelFd(index - 1);
        ::utimensat(parent, level.node->nativeName.c_str(), times, AT_SYMLINK_NOFOLLOW);
    } catch (...) {
        Exception::DiscardCurrentException(); // releases it; folder times are best effort
    }
}

void CExtractWriterPosixImpl::Push(const CItemPathNode* node, int fd) {
    const auto times = m_times.find(node);
    m_levels.push_back({node, fd, times != m_times.end() ? &times->second : nullptr, false});
    const std::size_t top = m_levels.size() - 1;
    if (top > m_window && !Keeps(top - m_window - 1, top)) {
        CloseLevel(top - m_window - 1);
    }
    if (m_levels.size() / m_spacing > m_window) {
        m_spacing *= 2; // fewer checkpoints, so their number stays bounded
        for (std::size_t i = 0; i + m_window < top; ++i) {
            if (!Keeps(i, top)) {
                CloseLevel(i);
            }
        }
    }
}

void CExtractWriterPosixImpl::DropLevels() {
    // Their nodes may be gone with the run that made them: no times set.
    for (std::size_t i = 0; i < m_levels.size(); ++i) {
        CloseLevel(i);
    }
    m_levels.clear();
    for (CLevel& level : m_parked) {
        CloseFd(level.fd);
    }
    m_parked.clear();
}

void CExtractWriterPosixImpl::PopTo(std::size_t size) {
    while (m_levels.size() > size) {
        if (m_levels.back().fd >= 0) {
            Park(m_levels.back());
        } else {
            ApplyTimes(m_levels.size() - 1); // through its parent, still on the stack
        }
        m_levels.pop_back();
    }
}

void CExtractWriterPosixImpl::Park(const CLevel& level) {
    if (m_parked.size() >= m_window) {
        Unpark(0, true);
    }
    m_parked.push_back(level);
}

CExtractWriterPosixImpl::CLevel CExtractWriterPosixImpl::Unpark(std::size_t index,
                                                                bool close) noexcept {
    CLevel level = m_parked[index];
    m_parked.erase(m_parked.begin() + static_cast<std::ptrdiff_t>(index));
    if (close) {
        if (level.timesDue) {
            const timespec times[2] = {ToTimespec(level.times->accessTime),
                                       ToTimespec(level.times->writeTime)};
            ::futimens(level.fd, times);
        }
        CloseFd(level.fd);
    }
    return level;
}

int CExtractWriterPosixImpl::TakeParked(const CItemPathNode& node, bool& timesDue) {
    for (std::size_t i = m_parked.size(); i-- > 0;) {
        if (m_parked[i].node == &node) {
            const CLevel level = Unpark(i, false);
            timesDue = level.timesDue;
            return level.fd;
        }
    }
    return -1;
}

int CExtractWriterPosixImpl::LevelFd(std::size_t index) {
    if (m_levels[index].fd >= 0) {
        return m_levels[index].fd;
    }
    std::size_t from = index;
    while (from > 0 && m_levels[from - 1].fd < 0) {
        --from;
    }
    for (std::size_t i = from; i <= index; ++i) {
        const int parent = i == 0 ? m_baseFd : m_levels[i - 1].fd;
        const int fd = OpenChildFolder(parent, m_levels[i].node->nativeName);
        if (fd < 0) {
            FailAt(*m_levels[i].node); // moved away or replaced since it was opened
        }
        m_levels[i].fd = fd;
        if (i > from && !Keeps(i - 1, index)) {
            CloseLevel(i - 1);
        }
    }
    return m_levels[index].fd;
}

int CExtractWriterPosixImpl::FolderFd(const CItemPathNode* folder, bool create) {
    if (m_baseFd < 0) {
        ThrowException(OVFILE_E_INTERNAL);
    }
    m_path.clear();
    const CItemPathNode* at = folder;
    while (at != nullptr && (at->depth > m_levels.size() || m_levels[at->depth - 1].node != at)) {
        m_path.push_back(at);
        at = at->parent;
    }
    PopTo(at != nullptr ? at->depth : 0);
    while (!m_path.empty()) {
        const CItemPathNode& node = *m_path.back();
        bool timesDue = false;
        if (const int parked = TakeParked(node, timesDue); parked >= 0) {
            Push(&node, parked);
            m_levels.back().timesDue = timesDue;
            m_path.pop_back();
            continue;
        }
        const int parent = m_levels.empty() ? m_baseFd : LevelFd(m_levels.size() - 1);
        // In a folder made by this run a new name is the rule: make it before opening it.
        const bool isNew = create && !MayExist(node);
        int fd = isNew ? -1 : OpenChildFolder(parent, node.nativeName);
        if (!create && fd < 0 && errno == ENOTDIR && m_replaceFiles) {
            return -1; // the file there gives way to the folder when it is made
        }
        if (isNew || (fd < 0 && errno == ENOENT)) {
            if (!create) {
                return -1;
            }
            if (::mkdirat(parent, node.nativeName.c_str(), 0777) == 0) {
                Touch();
                NoteName(node);
                m_checked.insert(&node); // made by this run: nothing stale inside
                m_made.insert(&node);
            } else if (errno != EEXIST) {
                FailAt(node);
            }
            fd = OpenChildFolder(parent, node.nativeName);
        }
        if (fd < 0 && errno == ENOTDIR && create && m_replaceFiles &&
            ReplaceWithFolder(parent, node)) {
            fd = OpenChildFolder(parent, node.nativeName);
        }
        if (fd < 0) {
            FailAt(node); // ELOOP or ENOTDIR: a link or a file where a folder belongs
        }
        Push(&node, fd);
        m_path.pop_back();
    }
    return m_levels.empty() ? m_baseFd : LevelFd(m_levels.size() - 1);
}

bool CExtractWriterPosixImpl::ReplaceWithFolder(int parent, const CItemPathNode& node) {
    struct stat st {};
    if (::fstatat(parent, node.nativeName.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        S_ISDIR(st.st_mode) || S_ISLNK(st.st_mode)) {
        errno = ENOTDIR;
        return false; // a link stays: it may lead where the user keeps the folder's content
    }
    if (::unlinkat(parent, node.nativeName.c_str(), 0) != 0 ||
        ::mkdirat(parent, node.nativeName.c_str(), 0777) != 0) {
        return false;
    }
    Touch();
    NoteName(node);
    m_checked.insert(&node); // made by this run: nothing stale inside
    m_made.insert(&node);
    return true;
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
    bool created = false;
    if (m_baseFd >= 0 && parent == currentBase && !name.empty() && name != L"." && name != L"..") {
        // A folder inside the current base: never through a link found there.
        const std::string child = utility::ToUtf8(name);
        created = ::mkdirat(m_baseFd, child.c_str(), 0777) == 0;
        if (!created && errno != EEXIST) {
            Exception::ThrowLastError(path);
        }
        fd = OpenChildFolder(m_baseFd, child);
    } else {
        const std::string native = utility::ToUtf8(trimmed);
        created = trimmed != L"/" && ::mkdir(native.c_str(), 0777) == 0;
        if (!created && trimmed != L"/" && errno != EEXIST) {
            Exception::ThrowLastError(path);
        }
        fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) {
        Exception::ThrowLastError(path);
    }
    DropLevels();
    m_checked.clear();
    m_made.clear();
    m_names.reset();
    CloseFd(m_baseFd);
    m_baseFd = fd;
    m_basePath = path;
    m_baseChecked = created;
    m_baseMade = created;
    m_unnamedFiles = CanNameUnnamedFiles(); // perhaps another file system
}

void CExtractWriterPosixImpl::SetItem(CFileExtractorData* item) {
    CloseFileAfterError(); // a file still open here was never completed
    m_item = item;
    m_existingMode.reset();
    if (item == nullptr) {
        return;
    }
    item->existing.reset();
    if (item->node == nullptr || !MayExist(*item->node)) {
        return;
    }
    const int parent = FolderFd(item->node->parent, false);
    if (parent < 0) {
        return;
    }
    struct statx st {};
    if (::statx(parent, item->node->nativeName.c_str(), AT_SYMLINK_NOFOLLOW,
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
    if (S_ISREG(st.stx_mode)) {
        m_existingMode = static_cast<mode_t>(st.stx_mode & 0777);
    }
    item->existing = existing;
}

void CExtractWriterPosixImpl::CreateFolder() {
    CFileExtractorData& item = Item();
    CloseFileAfterError();
    FolderFd(item.node, true); // stays on the stack for the items inside it
    // Read-only is not applied to a folder: its own content could not be written then. Its
    // times are set when its level leaves the stack, after its content.
    const CWinFileAttributeData record = item.Record();
    CFolderTimes& times = m_times[item.node];
    times = {record.accessTime, record.writeTime};
    m_levels.back().times = &times;
    m_levels.back().timesDue = true;
}

void CExtractWriterPosixImpl::RemoveStaleTemporaries(int folderFd) const {
    const int fd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return; // best effort: the file itself reports what is wrong with the folder
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    const pid_t self = ::getpid();
    const uid_t user = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        const pid_t owner = TemporaryOwner(entry->d_name);
        if (owner == 0 || owner == self || ::kill(owner, 0) == 0 || errno != ESRCH) {
            continue; // not ours, or its process may still be writing it
        }
        struct stat st {};
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == user) {
            ::unlinkat(fd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

void CExtractWriterPosixImpl::Reserve(std::uint64_t end) {
    if (end <= m_reserved) {
        return;
    }
    int result;
    do {
        result = ::posix_fallocate(m_fd, static_cast<off_t>(m_reserved),
                                   static_cast<off_t>(end - m_reserved));
    } while (result == EINTR);
    if (result != 0 && result != EOPNOTSUPP && result != EINVAL) {
        errno = result;
        Fail();
    }
    m_reserved = end;
}

std::string CExtractWriterPosixImpl::TemporaryName() const {
    static std::atomic<std::uint32_t> counter{0};
    char name[64];
    std::snprintf(name, sizeof name, "%s%08x-%d-%u.part", TEMPORARY_PREFIX, MachineTag(),
                  static_cast<int>(m_pid), ++counter);
    return name;
}

int CExtractWriterPosixImpl::OpenTemporary(int folderFd, int flags, std::string& name) const {
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        name = TemporaryName();
        fd = ::openat(folderFd, name.c_str(), flags, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        name.clear();
    }
    return fd;
}

int CExtractWriterPosixImpl::LinkTemporary() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_writing = TemporaryName();
        if (LinkUnnamed(m_fd, m_parentFd, m_writing.c_str()) == 0) {
            return 0;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    m_writing.clear();
    return -1;
}

void CExtractWriterPosixImpl::CreateFile() {
    CFileExtractorData& item = Item();
    CloseFileAfterError();
    m_parentFd = FolderFd(item.node->parent, true);
    const bool checked =
        item.node->parent == nullptr ? m_baseChecked : m_checked.count(item.node->parent) != 0;
    if (!checked) {
        RemoveStaleTemporaries(m_parentFd);
        if (item.node->parent == nullptr) {
            m_baseChecked = true;
        } else {
            m_checked.insert(item.node->parent);
        }
    }
    Touch();
    NoteName(*item.node);
    // A new file has no name until it is complete; replacing goes through a temporary name.
    if (!item.existing && m_unnamedFiles) {
        do {
            m_fd = ::openat(m_parentFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
            m_unnamedFiles = false; // not on this file system: temporary names from now on
        }
    }
    if (m_fd < 0) {
        m_fd = OpenTemporary(m_parentFd, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                             m_writing);
    }
    if (m_fd < 0) {
        Fail();
    }
    m_written = 0;
    m_reserved = 0;
    const std::uint64_t size = item.FileSize();
    if (size < RESERVE_STEP) {
        m_reserved = size;
        return;
    }
    try {
        // A stored body lies inside the container, so its size is known to be real.
        Reserve(item.storedSize ? std::min(size, RESERVE_STEP) : size);
    } catch (...) {
        CloseFileAfterError();
        throw;
    }
}

void CExtractWriterPosixImpl::Write(const void* data, std::size_t size) {
    if (m_fd < 0) {
        ThrowException(OVFILE_E_INTERNAL);
    }
    const std::uint64_t limit = Item().FileSize();
    if (m_written + size > m_reserved && m_reserved < limit) {
        Reserve(std::min(limit, std::max({m_written + size, 2 * m_reserved, RESERVE_STEP})));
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
        m_written += static_cast<std::uint64_t>(n);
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
    // A replaced file keeps its permissions (as cp does); read-only removes write permission.
    const bool readOnly = (record.attributes & OVFILE_ATTRIBUTE_READONLY) != 0;
    if (m_existingMode || readOnly) {
        mode_t mode = 0;
        if (m_existingMode) {
            mode = *m_existingMode;
        } else {
            struct stat st {};
            if (::fstat(m_fd, &st) != 0) {
                Fail();
            }
            mode = st.st_mode & 0777;
        }
        if (readOnly) {
            mode &= static_cast<mode_t>(~0222);
        }
        if (::fchmod(m_fd, mode) != 0) {
            Fail();
        }
    }
    const char* name = item.node->nativeName.c_str();
    if (m_writing.empty()) {
        // An unnamed file gets its name; one that appeared meanwhile is replaced as usual.
        if (LinkUnnamed(m_fd, m_parentFd, name) == 0) {
            const int fd = m_fd;
            m_fd = -1;
            if (::close(fd) != 0) {
                const int error = errno;
                ::unlinkat(m_parentFd, name, 0);
                errno = error;
                Fail();
            }
            return;
        }
        if (errno != EEXIST) {
            Fail();
        }
        if (LinkTemporary() < 0) {
            Fail();
        }
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 || ::renameat(m_parentFd, m_writing.c_str(), m_parentFd, name) != 0) {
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
    CloseFileAfterError();
    PopTo(0);
    while (!m_parked.empty()) {
        Unpark(m_parked.size() - 1, true); // sets the times still due
    }
    m_times.clear();
    m_checked.clear(); // the nodes belong to the run that ends here
    m_made.clear();
    m_names.reset();
    m_baseMade = false; // it holds this run's items now
    m_parentFd = -1;
}

} // namespace VRAXLibV3::OVFile
