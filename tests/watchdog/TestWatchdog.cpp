// Linked into every Google Test program: each test gets a bound of its own. A test still
// running when its bound passes ends the program with the test's name, so a slip that loops
// fails that test within seconds instead of holding the run until ctest's last resort.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

// TIVORN_TEST_BOUND_SECONDS replaces the bound (0: none), e.g. to sit in a debugger.
std::chrono::seconds Bound() {
    if (const char* text = std::getenv("TIVORN_TEST_BOUND_SECONDS"); text != nullptr) {
        return std::chrono::seconds(std::strtol(text, nullptr, 10));
    }
    return std::chrono::seconds(30);
}

// The watch outlives every test and the listener Google Test deletes at exit: it is never freed,
// so the thread that waits on it never sees it go.
struct CWatch {
    std::mutex mutex;
    std::condition_variable changed;
    std::string name;
    std::chrono::seconds bound{0};
    std::chrono::steady_clock::time_point deadline;
    bool armed = false;
    bool started = false;

    [[noreturn]] void Run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            if (!armed) {
                changed.wait(lock);
                continue;
            }
            if (changed.wait_until(lock, deadline) == std::cv_status::timeout && armed &&
                std::chrono::steady_clock::now() >= deadline) {
                std::fprintf(stderr, "\n%s: still running after %lld s; ended by the watchdog\n",
                             name.c_str(), static_cast<long long>(bound.count()));
                std::fflush(stderr);
                std::_Exit(124);
            }
        }
    }
};

CWatch* const g_watch = new CWatch;

class CTestWatchdog : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override {
        const auto bound = Bound();
        if (bound.count() <= 0) {
            return;
        }
        std::lock_guard<std::mutex> lock(g_watch->mutex);
        g_watch->name = std::string(test.test_suite_name()) + "." + test.name();
        g_watch->bound = bound;
        g_watch->deadline = std::chrono::steady_clock::now() + bound;
        g_watch->armed = true;
        if (!g_watch->started) {
            g_watch->started = true;
            std::thread([] { g_watch->Run(); }).detach();
        }
        g_watch->changed.notify_all();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        std::lock_guard<std::mutex> lock(g_watch->mutex);
        g_watch->armed = false;
        g_watch->changed.notify_all();
    }
};

const bool g_installed = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CTestWatchdog);
    return true;
}();

} // namespace
