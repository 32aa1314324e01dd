// Every test program bounds each test: one that loops ends within its bound, named, with a
// failing status, and the tests before it keep their results.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Loops (sleeps) far past the bound, only when the test below runs this program for it.
TEST(TestWatchdog, ProbeThatLoops) {
    if (std::getenv("TIVORN_WATCHDOG_PROBE") == nullptr) {
        GTEST_SKIP() << "run by EndsATestPastItsBound only";
    }
    for (;;) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

TEST(TestWatchdog, EndsATestPastItsBound) {
    std::array<char, 4096> self{};
    const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size() - 1);
    ASSERT_GT(length, 0);
    // The probe alone, with a bound of one second; the outer bound ends a watchdog that never
    // fires.
    const std::string command = "TIVORN_WATCHDOG_PROBE=1 TIVORN_TEST_BOUND_SECONDS=1 timeout 20 '" +
                                std::string(self.data(), static_cast<std::size_t>(length)) +
                                "' --gtest_filter=TestWatchdog.ProbeThatLoops 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 1024> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        output.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 124) << output;
    EXPECT_NE(output.find("TestWatchdog.ProbeThatLoops: still running after 1 s"),
              std::string::npos)
        << output;
}

} // namespace
