#pragma once
#include <cstdint>
#include <string>

#include "app/utility/ObjectModel.h"
#include "library/sync/ILockTarget.h"

namespace VRAX::SyncObject {

// An exclusively locked file beside the settings that keeps a copy on another PC from running
// out of the same folder (a USB memory or a network folder, where fcntl locks reach the server).
// The file is given the folder's access (mode and ACL), so that every user who may write into
// the folder may lock it; a user who can only read it takes a shared lock, which still finds a
// holder and keeps writers out. A user who may write the folder but cannot open the file finds
// it held. While held, the file holds the one byte '0'; it is removed when released. After a
// crash the kernel drops the lock, so a file left behind blocks nobody who can open it.
class CLockTargetFileImpl final : public VRAXLibV3::SyncObject::ILockTarget,
                                  public utility::CObjectImpl<CLockTargetFileImpl> {
public:
    static CLockTargetFileImpl* Create();

    VRAX_IMPLEMENT_REFCOUNT(CLockTargetFileImpl)

    // tolerance 1: a file that cannot be created or locked at all (read-only folder, a file
    // system without locks) counts as taken, so that the copy still runs, unguarded.
    void Init(const std::wstring& path, std::int32_t timeoutMs, std::int32_t tolerance);

    // Takes the lock, retrying every 10 ms while another process holds it, until the timeout.
    bool Lock() override;
    // Releases the lock and removes the file; true also when nothing was held.
    bool Unlock() override;

    // The lock is really held (false after a tolerated failure).
    bool IsHeld() const { return m_fd >= 0; }

    // Another process holds the lock file at path now; false when it is free, missing or
    // cannot be read. Only looks: nothing is made, locked or kept.
    static bool IsHeldElsewhere(const std::wstring& path);

    CLockTargetFileImpl() = default;
    ~CLockTargetFileImpl() override;

private:
    enum class CAttempt { TAKEN, BUSY, UNLOCKABLE };
    CAttempt TryLock();

    std::string m_path; // UTF-8
    std::int32_t m_timeoutMs = 0;
    std::int32_t m_tolerance = 0;
    int m_fd = -1;
    bool m_shared = false; // a read lock on a file this user cannot write
};

} // namespace VRAX::SyncObject
