#pragma once
#include <atomic>

#include "library/sync/ILockTarget.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::SyncObject {

// A mutual-exclusion lock that need not be released by its owner (a semaphore of count 1).
// Taking and releasing it without contention are atomic operations only; the kernel is asked
// (futex) only when a thread has to wait or a waiting thread has to be woken.
class CSemaphorePosixImpl final : public ILockTarget,
                                  public utility::CObjectImpl<CSemaphorePosixImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CSemaphorePosixImpl)
    bool Lock() override;
    bool Unlock() override;

private:
    enum : int {
        SYNC_FREE = 0,
        SYNC_TAKEN = 1,
        SYNC_WAITED = 2
    }; // WAITED: taken, may have waiters
    std::atomic<int> m_state{SYNC_FREE};
    static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);
};

class CSemaphoreCreatorPosixImpl final : public ISemaphoreCreator,
                                         public utility::CObjectImpl<CSemaphoreCreatorPosixImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CSemaphoreCreatorPosixImpl)
    ILockTarget* CreateSemaphore() override;
};

} // namespace VRAXLibV3::SyncObject
