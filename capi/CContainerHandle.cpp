/*
 * Implements one tivorn handle on top of the engine's archive file: open a container, take
 * secrets, unlock, walk and read items, or extract them with progress. Every open goes through
 * OpenEnginePath; descriptors and buffers reach it as /proc/self/fd paths. Secrets stay in secure
 * buffers only until the next Unlock, which wipes them however it ends. Next, Find and Read share
 * one lazily built CItemWalk, which opening, unlocking, pattern changes and Extract discard.
 * During Extract the handle sits in a process-wide table under a 32-bit id, so the static engine
 * callback can find it to report progress and pass on a cancel.
 */
#include "capi/CContainerHandle.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "app/utility/HostPath.h"
#include "app/utility/StringTable.h"
#include "library/core/CFactory.h"
#include "library/crypto/filehash/CGenerator.h"
#include "library/crypto/keyblock/MultiAuthFlag.h"
#include "library/utility/CException.h"
#include "library/utility/CExceptionWinImpl.h"
#include "library/utility/SecureWipe.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::Capi {

namespace {

namespace utility = VRAXLibV3::utility;
using VRAXLibV3::Exception::CExceptionStatus;

// The handles whose extraction is running, by the engine's 32-bit callback data.
std::mutex g_runningMutex;
// Read by OnEngineEvent; an entry exists only while its CRunningEntry lives, that is, for the
// length of one Extract.
std::map<std::uint32_t, CContainerHandle*> g_running;
// Wraps after 2^32 ids; the constructor below skips 0 and ids still in use.
std::uint32_t g_nextId = 1;

// Registers a handle for the length of a scope: the constructor maps a free nonzero id to it and
// the destructor removes it, so no callback can reach the handle after Extract returns.
class CRunningEntry {
public:
    explicit CRunningEntry(CContainerHandle* handle) {
        std::lock_guard lock(g_runningMutex);
        do {
            m_id = g_nextId++;
        } while (m_id == 0 || g_running.count(m_id) != 0);
        g_running[m_id] = handle;
    }
    ~CRunningEntry() {
        std::lock_guard lock(g_runningMutex);
        g_running.erase(m_id);
    }
    CRunningEntry(const CRunningEntry&) = delete;
    CRunningEntry& operator=(const CRunningEntry&) = delete;
    std::uint32_t Id() const { return m_id; }

private:
    std::uint32_t m_id = 0;
};

// An anonymous memory file holding the bytes, for the engine that reads by path.
class CMemoryFile {
public:
    CMemoryFile(const void* data, std::size_t size) {
        // MFD_CLOEXEC keeps the descriptor out of any child process started later.
        m_fd = ::memfd_create("tivorn", MFD_CLOEXEC);
        if (m_fd < 0) {
            VRAXLibV3::Exception::ThrowLastError(L"memfd_create");
        }
        const auto* at = static_cast<const char*>(data);
        while (size != 0) {
            const ssize_t n = ::write(m_fd, at, size);
            // An interrupted write has written nothing, so it is simply retried.
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A write of 0 bytes is reported as EIO, so the loop cannot spin without progress; the
            // descriptor is closed here because a constructor that throws gets no destructor run.
            if (n <= 0) {
                const int error = n < 0 ? errno : EIO;
                ::close(m_fd);
                VRAXLibV3::Exception::ThrowWin32(static_cast<std::uint32_t>(error), L"memfd");
            }
            at += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    ~CMemoryFile() { ::close(m_fd); }
    CMemoryFile(const CMemoryFile&) = delete;
    CMemoryFile& operator=(const CMemoryFile&) = delete;
    // The /proc path lets an engine that only opens by path reach the descriptor.
    std::wstring Path() const { return L"/proc/self/fd/" + std::to_wstring(m_fd); }

private:
    int m_fd = -1;
};

// A usage error of the interface.
[[noreturn]] void Refuse(int status, const char* what) {
    // Marks misuse of the interface, as distinct from engine failures converted from
    // CExceptionStatus.
    throw CUsageError{status, what};
}

// Runs one unlock attempt: true when it unlocked, false for a wrong secret; any other failure
// is kept in other (the first one) and reads as a no too.
template <class F> bool Attempt(F&& attempt, std::optional<CExceptionStatus>& other) {
    try {
        attempt();
        return true;
    } catch (...) {
        // Any exception counts as a failed attempt; only the first failure other than a wrong
        // secret is kept, so later ones don't hide it.
        CExceptionStatus status = VRAXLibV3::Exception::ConvertCurrentException();
        if (status.status != VRAXV3_E_AUTH && !other) {
            other = std::move(status);
        }
        return false;
    }
}

// Whether the container has a key block of one kind (each Has… throws its VRAXV3_E_NO_…).
template <class F> bool Has(F&& ask) {
    try {
        ask();
        return true;
    } catch (...) {
        CExceptionStatus status = VRAXLibV3::Exception::ConvertCurrentException();
        // Counts on the "no key block" codes being contiguous from VRAXV3_E_NO_PASSWORD to
        // VRAXV3_E_NO_MULTIAUTH; any other failure leaves as the converted status.
        if (status.status >= VRAXV3_E_NO_PASSWORD && status.status <= VRAXV3_E_NO_MULTIAUTH) {
            return false;
        }
        throw status;
    }
}

// The hash of a key file as the engine's unlock takes it.
utility::CSecureBytes KeyFileHash(const std::wstring& path) {
    // Reads and hashes the file now; the hash is copied into secure storage and the plain vector
    // wiped.
    VRAXLibV3::FileHash::CGenerator generator(path);
    generator.Generate();
    std::vector<std::uint8_t> hash;
    generator.GetHash(hash);
    utility::CSecureBytes kept(hash.begin(), hash.end());
    utility::SecureWipe(hash);
    return kept;
}

// The wide form of a secret's UTF-8 bytes, wiped when it goes.
utility::TSecureString<wchar_t> WidePassword(const utility::CSecureBytes& utf8) {
    // The conversion passes through ordinary strings, so both are wiped once the secure copy
    // exists.
    std::string bytes(utf8.begin(), utf8.end());
    std::wstring wide = utility::FromUtf8(bytes);
    utility::TSecureString<wchar_t> kept(wide.begin(), wide.end());
    utility::SecureWipe(bytes.data(), bytes.size());
    utility::SecureWipe(wide.data(), wide.size() * sizeof(wchar_t));
    return kept;
}

} // namespace

CContainerHandle::CContainerHandle() {
    // One engine archive object per handle, reused by every later open.
    m_archive.Reset(VRAXLibV3::VRAX::CFactory::NewArchiveFile());
}

CContainerHandle::~CContainerHandle() {
    Close();
}

void CContainerHandle::Close() {
    // The walk goes first, as it reads from the archive being closed.
    m_walk.reset();
    WipeSecrets();
    m_info.clear();
    // m_open keeps a second Close, or one before any open, from closing the engine file.
    if (m_open) {
        m_open = false;
        m_archive->Close();
    }
}

void CContainerHandle::WipeSecrets() {
    utility::SecureWipe(m_password);
    utility::SecureWipe(m_keyFileHash);
    utility::SecureWipe(m_privateKey);
    m_password.clear();
    m_keyFileHash.clear();
    m_privateKey.clear();
    m_hasPassword = m_hasKeyFile = m_hasPrivateKey = false;
}

// Closing first means a failed open leaves the handle closed with no secrets; if the check after
// Open fails, the engine file is closed again and m_open stays false.
void CContainerHandle::OpenEnginePath(const std::wstring& path) {
    Close();
    m_archive->Open(path.c_str());
    try {
        m_archive->CheckVersion();
        std::wstring info;
        m_archive->GetInformation(info);
        m_info = utility::ToUtf8(info);
    } catch (...) {
        m_archive->Close();
        throw;
    }
    // Set only once the version check and info text have both succeeded.
    m_open = true;
}

void CContainerHandle::OpenPath(const std::string& path) {
    OpenEnginePath(utility::FromUtf8(path));
}

void CContainerHandle::OpenFd(int fd) {
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        Refuse(TIVORN_E_INVALID_ARG, "not an open descriptor");
    }
    if (!S_ISREG(status.st_mode)) {
        Refuse(TIVORN_E_INVALID_ARG, "the descriptor is not a regular file");
    }
    // The engine opens its own descriptor from this path; the caller's fd stays the caller's to
    // close.
    OpenEnginePath(L"/proc/self/fd/" + std::to_wstring(fd));
}

void CContainerHandle::OpenMemory(const void* data, std::size_t size) {
    // A null buffer of size 0 is accepted and opens an empty memory file.
    if (data == nullptr && size != 0) {
        Refuse(TIVORN_E_INVALID_ARG, "null buffer");
    }
    // Closes before the memory file exists so the old container is gone even if creating it fails.
    Close();
    const CMemoryFile file(data, size);
    // The engine opens its own descriptor of the memory file, which keeps it alive.
    OpenEnginePath(file.Path());
}

VRAXLibV3::VRAX::IArchiveFile& CContainerHandle::Opened() const {
    if (!m_open) {
        Refuse(TIVORN_E_STATE, "no container is open");
    }
    return *m_archive.Get();
}

VRAXLibV3::VRAX::IArchiveFile& CContainerHandle::Unlocked() const {
    auto& archive = Opened();
    if (!archive.IsUnlocked()) {
        Refuse(TIVORN_E_STATE, "the container is not unlocked");
    }
    return archive;
}

// Example: a container with a password block and one multi-factor block of password plus key file
// yields {PASSWORD, PASSWORD|KEY_FILE}. A probe failing with anything but a "no key" code throws.
std::vector<std::uint32_t> CContainerHandle::AcceptedKeys() {
    auto& archive = Opened();
    std::vector<std::uint32_t> kinds;
    if (Has([&] { archive.HasPasswordKey(); })) {
        kinds.push_back(TIVORN_KEY_PASSWORD);
    }
    if (Has([&] { archive.HasFileHashKey(); })) {
        kinds.push_back(TIVORN_KEY_KEY_FILE);
    }
    if (Has([&] { archive.HasPasswordLessKey(); })) {
        kinds.push_back(TIVORN_KEY_MACHINE);
    }
    if (Has([&] { archive.HasPublicKey(); })) {
        kinds.push_back(TIVORN_KEY_PRIVATE_KEY);
    }
    if (Has([&] { archive.HasMultiAuthKey(); })) {
        std::vector<std::uint32_t> masks;
        archive.GetMultiAuthKinds(masks);
        // The engine's factor bits are the interface's.
        static_assert(TIVORN_KEY_PASSWORD == VRAXLibV3::OVFile::MULTIAUTH_PASSWORD &&
                      TIVORN_KEY_KEY_FILE == VRAXLibV3::OVFile::MULTIAUTH_KEYFILE &&
                      TIVORN_KEY_MACHINE == VRAXLibV3::OVFile::MULTIAUTH_PASSWORDLESS &&
                      TIVORN_KEY_PRIVATE_KEY == VRAXLibV3::OVFile::MULTIAUTH_PUBLICKEY);
        for (std::uint32_t mask : masks) {
            // Masking keeps only the factor bits, dropping any other engine bits.
            kinds.push_back(mask & VRAXLibV3::OVFile::MULTIAUTH_MASK);
        }
    }
    return kinds;
}

const std::string& CContainerHandle::InfoText() {
    // Called only so that a closed handle is refused.
    Opened();
    return m_info;
}

void CContainerHandle::SetPassword(const char* utf8, std::size_t size) {
    // The size is a byte count, so no terminator is needed; an empty password is refused.
    if (utf8 == nullptr || size == 0) {
        Refuse(TIVORN_E_INVALID_ARG, "empty password");
    }
    Opened();
    // The old secret's bytes are wiped before the buffer is reused or reallocated.
    utility::SecureWipe(m_password);
    m_password.assign(utf8, utf8 + size);
    m_hasPassword = true;
}

void CContainerHandle::SetKeyFile(const std::string& path) {
    Opened();
    utility::SecureWipe(m_keyFileHash);
    // The hash is taken now, so the file need not exist at Unlock.
    m_keyFileHash = KeyFileHash(utility::FromUtf8(path));
    m_hasKeyFile = true;
}

void CContainerHandle::SetKeyFileBytes(const void* data, std::size_t size) {
    if (data == nullptr && size != 0) {
        Refuse(TIVORN_E_INVALID_ARG, "null buffer");
    }
    Opened();
    // The memory file lives only while it is hashed, then is closed.
    const CMemoryFile file(data, size);
    utility::SecureWipe(m_keyFileHash);
    m_keyFileHash = KeyFileHash(file.Path());
    m_hasKeyFile = true;
}

void CContainerHandle::SetPrivateKey(const void* der, std::size_t size) {
    if (der == nullptr || size == 0) {
        Refuse(TIVORN_E_INVALID_ARG, "empty private key");
    }
    Opened();
    utility::SecureWipe(m_privateKey);
    const auto* bytes = static_cast<const std::uint8_t*>(der);
    m_privateKey.assign(bytes, bytes + size);
    m_hasPrivateKey = true;
}

void CContainerHandle::Unlock() {
    auto& archive = Opened();
    m_walk.reset();
    // Runs on every way out, success, wrong secret or throw, so each Unlock needs its secrets set
    // again.
    struct CWipe {
        CContainerHandle& handle;
        ~CWipe() { handle.WipeSecrets(); }
    } wipe{*this};
    if (!m_hasPassword && !m_hasKeyFile && !m_hasPrivateKey) {
        throw CStatusText{
            TIVORN_E_BAD_KEY, 0,
            utility::ToUtf8(PortableTivorn::LoadString(PortableTivorn::IDS_NO_SECRET))};
    }
    const utility::TSecureString<wchar_t> password =
        m_hasPassword ? WidePassword(m_password) : utility::TSecureString<wchar_t>();
    std::optional<CExceptionStatus> other;
    // The machine bit is never in given, so any multi-factor mask that needs it is skipped below.
    const std::uint32_t given = (m_hasPassword ? TIVORN_KEY_PASSWORD : 0U) |
                                (m_hasKeyFile ? TIVORN_KEY_KEY_FILE : 0U) |
                                (m_hasPrivateKey ? TIVORN_KEY_PRIVATE_KEY : 0U);
    // The multi-factor keys whose factors were all given, in the container's order.
    if (Has([&] { archive.HasMultiAuthKey(); })) {
        std::vector<std::uint32_t> masks;
        archive.GetMultiAuthKinds(masks);
        for (std::uint32_t mask : masks) {
            // Example: given PASSWORD|KEY_FILE and mask PASSWORD|PRIVATE_KEY leaves PRIVATE_KEY
            // outside given, so it is skipped; an empty mask is skipped too.
            if ((mask & ~given) != 0 || mask == 0) {
                continue;
            }
            const bool unlocked = Attempt(
                [&] {
                    utility::CObjectRelease<VRAXLibV3::VRAX::IMultiAuthParam*> param(
                        VRAXLibV3::VRAX::CFactory::NewMultiAuthParam());
                    if ((mask & TIVORN_KEY_PASSWORD) != 0) {
                        param->SetPassword(password.c_str());
                    }
                    if ((mask & TIVORN_KEY_KEY_FILE) != 0) {
                        param->SetFileHash(m_keyFileHash.data(), m_keyFileHash.size());
                    }
                    if ((mask & TIVORN_KEY_PRIVATE_KEY) != 0) {
                        param->SetPrivateKey(m_privateKey.data(), m_privateKey.size());
                    }
                    param->SetKinds(mask);
                    archive.UnlockMultiAuth(param.Get());
                },
                other);
            // The first mask that unlocks ends the call; failures only add to other.
            if (unlocked) {
                return;
            }
        }
    }
    // Then each secret alone.
    const auto unlockBytes = [&](const utility::CSecureBytes& secret, auto unlock) {
        std::vector<std::uint8_t> copy(secret.begin(), secret.end());
        const bool unlocked = Attempt([&] { (archive.*unlock)(copy); }, other);
        utility::SecureWipe(copy);
        return unlocked;
    };
    // Singles are tried as private key, then password, then key file.
    if (m_hasPrivateKey &&
        unlockBytes(m_privateKey, &VRAXLibV3::VRAX::IArchiveFile::UnlockPublicKey)) {
        return;
    }
    if (m_hasPassword && Attempt([&] { archive.UnlockPassword(password.c_str()); }, other)) {
        return;
    }
    if (m_hasKeyFile &&
        unlockBytes(m_keyFileHash, &VRAXLibV3::VRAX::IArchiveFile::UnlockFileHash)) {
        return;
    }
    // A damaged key block or a system failure says more than "wrong password".
    if (other && (other->status == VRAXV3_E_BROKEN_FILE || other->status == VRAXV3_E_WIN32)) {
        throw *other;
    }
    // Anything else, including a wrong secret, is reported as an authentication failure.
    CExceptionStatus wrong;
    wrong.status = VRAXV3_E_AUTH;
    throw wrong;
}

void CContainerHandle::AddPattern(int kind, const char* glob) {
    if ((kind != TIVORN_INCLUDE && kind != TIVORN_EXCLUDE) || glob == nullptr || *glob == '\0') {
        Refuse(TIVORN_E_INVALID_ARG, "a pattern is TIVORN_INCLUDE or TIVORN_EXCLUDE and a glob");
    }
    // The walk was built with the old patterns, so it is restarted.
    m_walk.reset();
    m_patterns.emplace_back(kind == TIVORN_INCLUDE ? VRAXV3_EXTRACTOR_PATTERN_INCLUDE
                                                   : VRAXV3_EXTRACTOR_PATTERN_EXCLUDE,
                            utility::FromUtf8(glob));
}

void CContainerHandle::ClearPatterns() {
    m_walk.reset();
    m_patterns.clear();
}

const CWalkEntry* CContainerHandle::Next() {
    auto& archive = Unlocked();
    if (!m_walk) {
        // Built on the first Next after any reset, with the patterns as they are then.
        m_walk = std::make_unique<CItemWalk>(archive, m_patterns);
    }
    return m_walk->Next() ? &m_walk->Current() : nullptr;
}

const CWalkEntry* CContainerHandle::Find(const std::string& path) {
    // Every Find scans from the first item. On a hit the walk rests on that item, so Read reads
    // it; on a miss it is past the end.
    m_walk.reset();
    for (const CWalkEntry* entry = Next(); entry != nullptr; entry = Next()) {
        if (entry->path == path) {
            return entry;
        }
    }
    return nullptr;
}

std::size_t CContainerHandle::Read(void* buffer, std::size_t size) {
    Unlocked();
    if (!m_walk || !m_walk->HasCurrent()) {
        Refuse(TIVORN_E_STATE, "no current item: call tivorn_next first");
    }
    if (buffer == nullptr && size != 0) {
        Refuse(TIVORN_E_INVALID_ARG, "null buffer");
    }
    return m_walk->Read(buffer, size);
}

void CContainerHandle::OnEngineEvent(std::uint32_t data, std::uint32_t event, void*) {
    // Only file events report progress; all others are ignored.
    if (event != VRAXV3_EXTRACTOR_EVENT_CREATE_FILE &&
        event != VRAXV3_EXTRACTOR_EVENT_WRITTEN_FILE &&
        event != VRAXV3_EXTRACTOR_EVENT_CLOSED_FILE) {
        return;
    }
    CContainerHandle* handle = nullptr;
    {
        // The lock covers only the lookup; the user callback and Cancel run outside it.
        std::lock_guard lock(g_runningMutex);
        const auto at = g_running.find(data);
        handle = at != g_running.end() ? at->second : nullptr;
    }
    if (handle != nullptr) {
        handle->OnProgress();
    }
}

void CContainerHandle::OnProgress() {
    // Nothing to do without a callback, after a cancel has gone out, or outside an Extract.
    if (m_progress == nullptr || m_cancelSent || !m_manager) {
        return;
    }
    const utility::CObjectRelease<VRAXLibV3::VRAX::IExtractorStatus*> status(
        m_manager->GetStatus());
    if (!status) {
        return;
    }
    // Finished bytes plus what is written of the current item, so progress moves within large
    // files.
    const std::uint64_t done = status->GetDoneSize() + status->GetItemWritten();
    // A nonzero return cancels once; m_cancelSent stops later calls from reaching the callback.
    if (m_progress(m_progressUser, done, status->GetTotalSize()) != 0) {
        m_cancelSent = true;
        m_manager->Cancel();
    }
}

void CContainerHandle::Extract(const std::string& folder, unsigned flags) {
    auto& archive = Unlocked();
    // Any bit outside the three known flags is refused.
    if (flags & ~static_cast<unsigned>(TIVORN_EXTRACT_REPLACE | TIVORN_EXTRACT_SKIP_FAILED |
                                       TIVORN_EXTRACT_SKIP_DAMAGED)) {
        Refuse(TIVORN_E_INVALID_ARG, "unknown extraction flag");
    }
    std::error_code resolveError;
    // An empty result means resolving failed; its error code becomes a Win32-style status.
    const std::string absolute = PortableTivorn::MakeAbsoluteHostPath(folder, resolveError);
    if (absolute.empty()) {
        VRAXLibV3::Exception::ThrowWin32(static_cast<std::uint32_t>(resolveError.value()),
                                         utility::FromUtf8(folder));
    }
    // The walk is discarded, so a later Next starts again from the first item.
    m_walk.reset();
    utility::CObjectRelease<VRAXLibV3::VRAX::IExtractor*> extractor(
        VRAXLibV3::VRAX::CFactory::NewExtractor());
    // Kept so OnProgress can query status and cancel. forget is declared after running, so the
    // manager is cleared before the id leaves the table, and a late callback finds an empty
    // manager and returns.
    m_manager.Reset(extractor->GetManager());
    m_cancelSent = false;
    const CRunningEntry running(this);
    struct CForget {
        CContainerHandle& handle;
        ~CForget() { handle.m_manager.Reset(); }
    } forget{*this};
    extractor->SetArchiveFile(&archive);
    extractor->SetMode(VRAXV3_EXTRACTOR_MODE_EXTRACT);
    extractor->SetOutputFolder(utility::FromUtf8(absolute).c_str());
    extractor->SetFolderMode(VRAXV3_EXTRACTOR_FOLDER_DIRECT);
    extractor->SetOverwriteMode((flags & TIVORN_EXTRACT_REPLACE) != 0
                                    ? VRAXV3_EXTRACTOR_OVERWRITE_REPLACE
                                    : VRAXV3_EXTRACTOR_OVERWRITE_KEEP);
    extractor->SetWriteFailurePolicy((flags & TIVORN_EXTRACT_SKIP_FAILED) != 0
                                         ? VRAXV3_EXTRACTOR_WRITE_FAILURE_SKIP
                                         : VRAXV3_EXTRACTOR_WRITE_FAILURE_STOP);
    extractor->SetDamagePolicy((flags & TIVORN_EXTRACT_SKIP_DAMAGED) != 0
                                   ? VRAXV3_EXTRACTOR_DAMAGE_SKIP
                                   : VRAXV3_EXTRACTOR_DAMAGE_STOP);
    for (const auto& [kind, pattern] : m_patterns) {
        extractor->AddPattern(kind, pattern.c_str());
    }
    extractor->SetCallback(&CContainerHandle::OnEngineEvent);
    // The engine carries 32 bits of callback data, so the table id stands in for the pointer.
    extractor->SetCallbackData(running.Id());
    extractor->Extract();
}

} // namespace VRAX::Capi
