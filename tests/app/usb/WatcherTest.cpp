#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/usb/CUSBEnumeratorImpl.h"

using namespace VRAX;
using namespace std::chrono_literals;

namespace {

// How long a test waits for something the watcher's thread should do at once: a safety net
// that turns a hang into a failure, not a timing assertion.
constexpr auto WAIT_BOUND = 10s;

// A device source whose list the test sets, and whose passes can be held at a gate.
class CFakeEnumerator final : public USB::IEnumerator {
public:
    bool Enumerate(USB::CEnumeratorExImplDataList& devices) override {
        std::unique_lock<std::mutex> lock(m_lock);
        ++m_entered;
        m_changed.notify_all();
        // Held while the test keeps the gate closed; never longer than the bound.
        m_changed.wait_for(lock, WAIT_BOUND, [this] { return m_open; });
        devices.clear();
        for (int i = 0; i < m_count; ++i) {
            USB::CEnumeratorExImplData device;
            device.vendorId = static_cast<std::uint16_t>(i + 1);
            device.tree.name = "1-" + std::to_string(i + 1);
            devices.push_back(device);
        }
        return true;
    }
    void SetCount(int count) {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_count = count;
    }
    void Close() {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_open = false;
    }
    void Open() {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    // Waits (within the bound) until `count` passes have begun.
    bool WaitEntered(int count) {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, WAIT_BOUND, [&] { return m_entered >= count; });
    }
    int Entered() {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_entered;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_count = 0;
    int m_entered = 0;
    bool m_open = true;
};

class CCountingListener final : public IUSBEnumeratorListener {
public:
    void OnUSBDeviceChange() override { ++count; }
    std::atomic<int> count{0};
};

CUSBEnumeratorImpl::COptions Options(std::chrono::milliseconds stopBound = 10000ms) {
    CUSBEnumeratorImpl::COptions options;
    options.mountInfoPath = "/nonexistent/mountinfo";
    options.watchUdev = false;
    options.stopBound = stopBound;
    return options;
}

// Waits (within the bound) until the watcher has finished `passes` passes.
::testing::AssertionResult WaitPasses(const CUSBEnumeratorImpl& watcher, std::uint64_t passes) {
    const auto end = std::chrono::steady_clock::now() + WAIT_BOUND;
    while (watcher.GetPassCount() < passes && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(10ms);
    }
    if (watcher.GetPassCount() >= passes) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "waited " << WAIT_BOUND.count() << " s for pass "
                                         << passes << ", saw " << watcher.GetPassCount();
}

} // namespace

TEST(USBWatcher, ListAndListeners) {
    auto source = std::make_shared<CFakeEnumerator>();
    source->SetCount(2);
    CUSBEnumeratorImpl watcher(source, Options());
    CCountingListener listener;
    USB::CEnumeratorExImplDataList list(1);
    EXPECT_FALSE(watcher.GetDevices(list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(watcher.AddListener(&listener));

    // The first pass runs inside Start: the list is complete when it returns.
    ASSERT_TRUE(watcher.Start());
    EXPECT_EQ(watcher.GetPassCount(), 1u);
    ASSERT_TRUE(watcher.GetDevices(list));
    EXPECT_EQ(list.size(), 2u);
    ASSERT_TRUE(watcher.Start()); // already running: no second thread, no pass
    EXPECT_EQ(watcher.GetPassCount(), 1u);

    // A pass that finds the same list tells nobody; a changed one tells each listener once.
    ASSERT_TRUE(watcher.AddListener(&listener));
    watcher.RequestRescan();
    ASSERT_TRUE(WaitPasses(watcher, 2));
    EXPECT_EQ(listener.count, 0);
    source->SetCount(3);
    watcher.RequestRescan();
    ASSERT_TRUE(WaitPasses(watcher, 3));
    EXPECT_EQ(listener.count, 1);
    ASSERT_TRUE(watcher.GetDevices(list));
    EXPECT_EQ(list.size(), 3u);

    // A listener removed before a pass is not told of its change.
    EXPECT_TRUE(watcher.RemoveListener(&listener));
    EXPECT_FALSE(watcher.RemoveListener(&listener));
    source->SetCount(1);
    watcher.RequestRescan();
    ASSERT_TRUE(WaitPasses(watcher, 4));
    EXPECT_EQ(listener.count, 1);

    watcher.Stop();
    EXPECT_FALSE(watcher.GetDevices(list));
    EXPECT_FALSE(watcher.AddListener(&listener));
    // Started again, it begins with a fresh first pass.
    ASSERT_TRUE(watcher.Start());
    EXPECT_EQ(watcher.GetPassCount(), 1u);
    ASSERT_TRUE(watcher.GetDevices(list));
    EXPECT_EQ(list.size(), 1u);
}

// Armed to start on first use, the watcher runs no pass until the list or a listener is first
// wanted, by either; Stop disarms it.
TEST(USBWatcher, StartOnFirstUse) {
    for (const bool byListener : {false, true}) {
        SCOPED_TRACE(byListener ? "first use: a listener" : "first use: the list");
        auto source = std::make_shared<CFakeEnumerator>();
        source->SetCount(2);
        CUSBEnumeratorImpl watcher(source, Options());
        watcher.StartOnFirstUse();
        EXPECT_EQ(source->Entered(), 0);
        EXPECT_EQ(watcher.GetPassCount(), 0u);
        CCountingListener listener;
        USB::CEnumeratorExImplDataList list;
        ASSERT_TRUE(byListener ? watcher.AddListener(&listener) : watcher.GetDevices(list));
        EXPECT_EQ(watcher.GetPassCount(), 1u);
        ASSERT_TRUE(watcher.GetDevices(list));
        EXPECT_EQ(list.size(), 2u);
        EXPECT_EQ(source->Entered(), 1);

        watcher.Stop();
        EXPECT_FALSE(watcher.GetDevices(list));
        EXPECT_EQ(source->Entered(), 1);
    }
    // Stopped before any use: it never starts.
    auto source = std::make_shared<CFakeEnumerator>();
    CUSBEnumeratorImpl watcher(source, Options());
    watcher.StartOnFirstUse();
    watcher.Stop();
    USB::CEnumeratorExImplDataList list;
    EXPECT_FALSE(watcher.GetDevices(list));
    EXPECT_EQ(source->Entered(), 0);
}

// Notifications arriving while a pass runs collapse into exactly one more pass.
TEST(USBWatcher, BurstDuringPassGivesOneMorePass) {
    auto source = std::make_shared<CFakeEnumerator>();
    CUSBEnumeratorImpl watcher(source, Options());
    ASSERT_TRUE(watcher.Start());
    source->Close();
    watcher.RequestRescan();
    ASSERT_TRUE(source->WaitEntered(2)) << "waited for the second pass to reach the gate";
    for (int i = 0; i < 100; ++i) {
        watcher.RequestRescan();
    }
    source->Open();
    ASSERT_TRUE(WaitPasses(watcher, 3));
    // Time for a wrongly queued fourth pass to show; not a timing assertion.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(watcher.GetPassCount(), 3u);
    EXPECT_EQ(source->Entered(), 3);
}

// Stop while a pass runs: it waits for the pass within its bound; beyond the bound it returns
// anyway and the late pass tells nobody.
TEST(USBWatcher, StopWhilePassRuns) {
    for (const bool stuck : {false, true}) {
        SCOPED_TRACE(stuck ? "pass beyond the bound" : "pass within the bound");
        auto source = std::make_shared<CFakeEnumerator>();
        auto watcher =
            std::make_unique<CUSBEnumeratorImpl>(source, Options(stuck ? 100ms : 10000ms));
        CCountingListener listener;
        ASSERT_TRUE(watcher->Start());
        ASSERT_TRUE(watcher->AddListener(&listener));
        source->Close();
        source->SetCount(1); // the held pass will find a changed list
        watcher->RequestRescan();
        ASSERT_TRUE(source->WaitEntered(2)) << "waited for the second pass to reach the gate";
        std::thread opener;
        if (!stuck) {
            opener = std::thread([&] {
                std::this_thread::sleep_for(50ms);
                source->Open();
            });
        }
        const auto started = std::chrono::steady_clock::now();
        watcher->Stop();
        const auto waited = std::chrono::steady_clock::now() - started;
        if (opener.joinable()) {
            opener.join();
        }
        // Ordering only: Stop returned without waiting for the held pass in the stuck case.
        EXPECT_EQ(source->Entered(), 2);
        if (stuck) {
            EXPECT_LT(waited, 10s);
            watcher.reset(); // the watcher object goes; its thread still holds the pass
            source->Open();
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_EQ(listener.count, 0);
    }
}

// A listener that another listener removes during a notification round is not called in that
// round, and stays removed; the one that removed it hears of the change as usual.
TEST(USBWatcher, ListenerRemovedDuringRoundIsNotCalled) {
    class CRemovingListener final : public IUSBEnumeratorListener {
    public:
        CRemovingListener(CUSBEnumeratorImpl& watcher, IUSBEnumeratorListener& victim)
            : m_watcher(watcher), m_victim(victim) {}
        void OnUSBDeviceChange() override {
            ++count;
            removed = m_watcher.RemoveListener(&m_victim);
        }
        std::atomic<int> count{0};
        std::atomic<bool> removed{false};

    private:
        CUSBEnumeratorImpl& m_watcher;
        IUSBEnumeratorListener& m_victim;
    };

    auto source = std::make_shared<CFakeEnumerator>();
    CUSBEnumeratorImpl watcher(source, Options());
    ASSERT_TRUE(watcher.Start());
    CCountingListener victim;
    CRemovingListener remover(watcher, victim);
    ASSERT_TRUE(watcher.AddListener(&remover));
    ASSERT_TRUE(watcher.AddListener(&victim));
    source->SetCount(1);
    watcher.RequestRescan();
    ASSERT_TRUE(WaitPasses(watcher, 2));
    EXPECT_EQ(remover.count, 1);
    EXPECT_TRUE(remover.removed);
    EXPECT_EQ(victim.count, 0);
    EXPECT_FALSE(watcher.RemoveListener(&victim));
    watcher.Stop();
}
