#include "library/sync/posix/CSemaphorePosixImpl.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "library/utility/CreateObject.h"

namespace VRAXLibV3::SyncObject {

namespace {

// The futex word is the atomic's own int; the lock is process-private.
int* Word(std::atomic<int>& state) {
    return reinterpret_cast<int*>(&state);
}

void Wait(std::atomic<int>& state, int value) {
    ::syscall(SYS_futex, Word(state), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void WakeOne(std::atomic<int>& state) {
    ::syscall(SYS_futex, Word(state), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

} // namespace

bool CSemaphorePosixImpl::Lock() {
    int seen = SYNC_FREE;
    if (m_state.compare_exchange_strong(seen, SYNC_TAKEN, std::memory_order_acquire)) {
        return true;
    }
    // Contended: mark the lock as waited for, so that its release wakes a waiter, and sleep
    // until it is free. Whoever takes it this way keeps the mark, since others may still wait.
    if (seen != SYNC_WAITED) {
        seen = m_state.exchange(SYNC_WAITED, std::memory_order_acquire);
    }
    while (seen != SYNC_FREE) {
        Wait(m_state, SYNC_WAITED);
        seen = m_state.exchange(SYNC_WAITED, std::memory_order_acquire);
    }
    return true;
}

bool CSemaphorePosixImpl::Unlock() {
    if (m_state.exchange(SYNC_FREE, std::memory_order_release) == SYNC_WAITED) {
        WakeOne(m_state);
    }
    return true;
}

ILockTarget* CSemaphoreCreatorPosixImpl::CreateSemaphore() {
    return utility::CreateObject<CSemaphorePosixImpl>();
}

} // namespace VRAXLibV3::SyncObject
