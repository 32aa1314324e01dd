/*
 * Checks two synchronisation objects. CSemaphoreValue serialises updates made from two threads. A
 * semaphore lock taken through CLock is released when an exception unwinds its scope, and it may
 * be released by a thread other than the one that took it.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "library/sync/CSemaphoreValue.h"
#include "tests/support/LibraryFixture.h"

using namespace VRAXLibV3;

TEST(Sync, GuardedCounterFromTwoThreads) {
    tivorn::test::EnsureLibrary();
    SyncObject::CSemaphoreValue<long> counter(0);
    auto work = [&counter] {
        for (int i = 0; i < 1000000; ++i) {
            // Each Update runs under the value's lock, so the total of 2,000,000 comes out only if
            // no increment from either thread is lost.
            counter.Update([](long& v) { return ++v; });
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter.Get(), 2000000);
}

TEST(Sync, LockLeftByExceptionIsReleasedAndAnyThreadMayUnlock) {
    tivorn::test::EnsureLibrary();
    utility::CObjectRelease<SyncObject::ILockTarget*> sem(SyncObject::CFactory::NewSemaphore());
    ASSERT_TRUE(sem);
    try {
        SyncObject::CLock lock(sem.Get());
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    bool taken = false;
    // The other thread takes the lock and ends without releasing it.
    std::thread([&] { taken = sem->Lock(); }).join();
    EXPECT_TRUE(taken);
    // Held by a thread that has ended: this thread releases it and takes it again.
    EXPECT_TRUE(sem->Unlock());
    SyncObject::CLock again(sem.Get());
    EXPECT_TRUE(again.IsLocked());
}
