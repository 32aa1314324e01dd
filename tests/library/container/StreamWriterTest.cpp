#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>

#include "library/container/body/posix/CStreamExtractWriterImpl.h"
#include "library/container/format/CException.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/CreateObject.h"
#include "tests/support/StatusOf.h"
#include "tests/support/TestBytes.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

// A bound for a write that must end, never a timing assertion.
constexpr auto kWait = std::chrono::seconds(10);

using Writer = utility::CObjectRelease<OVFile::CStreamExtractWriterImpl*>;

Writer MakeWriter(int fd, const std::atomic<bool>& cancel) {
    return Writer(utility::CreateObjectOrThrow<OVFile::CStreamExtractWriterImpl>(fd, [&cancel] {
        if (cancel.load()) {
            OVFile::ThrowException(OVFile::OVFILE_E_CANCEL);
        }
    }));
}

// A closed reader fails the writes of these tests instead of ending the test program.
void IgnoreBrokenPipes() {
    ::signal(SIGPIPE, SIG_IGN);
}

} // namespace

// A cancel ends a write that waits for a pipe's reader who stopped reading: the run must not
// hang on a stalled consumer of -O (the signal that asked for the cancel lands on another
// thread than the writer's).
TEST(StreamWriter, CancelEndsAWriteWaitingForItsReader) {
    IgnoreBrokenPipes();
    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    std::atomic<bool> cancel{false};
    const Writer writer = MakeWriter(pipeFds[1], cancel);
    const std::string body(1u << 20, 'x');
    auto written = std::async(std::launch::async, [&] {
        return StatusOf([&] { writer->Write(body.data(), body.size()); });
    });
    const int capacity = ::fcntl(pipeFds[0], F_GETPIPE_SZ);
    int queued = 0;
    const auto end = std::chrono::steady_clock::now() + kWait;
    while (::ioctl(pipeFds[0], FIONREAD, &queued) == 0 && queued < capacity &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(queued, capacity) << "the writer never filled the pipe";
    cancel.store(true);
    const bool ended = written.wait_for(kWait) == std::future_status::ready;
    EXPECT_TRUE(ended) << "the write went on waiting after the cancel";
    ::close(pipeFds[0]); // ends a write still waiting, as a failure
    EXPECT_EQ(written.get().status, VRAXV3_E_CANCEL);
    ::close(pipeFds[1]);
}

// Every byte arrives whatever the descriptor is, and a descriptor whose every write fails (a
// full device, a reader gone) ends the write with the system error instead of retrying it.
TEST(StreamWriter, WritesEverythingOrFails) {
    IgnoreBrokenPipes();
    CTempDir dir;
    const std::atomic<bool> cancel{false};
    std::string body;
    for (std::size_t i = 0; i < (300u << 10); ++i) {
        body.push_back(static_cast<char>(i * 7 % 251));
    }

    const std::string path = dir.Path() + "/out.bin";
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(file, 0);
    EXPECT_EQ(StatusOf([&] { MakeWriter(file, cancel)->Write(body.data(), body.size()); }).status,
              VRAXV3_OK);
    ::close(file);
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == body) << "regular file";

    int pipeFds[2];
    ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
    auto read = std::async(std::launch::async, [fd = pipeFds[0]] {
        std::string got;
        char chunk[8192];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof(chunk))) > 0;) {
            got.append(chunk, static_cast<std::size_t>(n));
        }
        return got;
    });
    EXPECT_EQ(
        StatusOf([&] { MakeWriter(pipeFds[1], cancel)->Write(body.data(), body.size()); }).status,
        VRAXV3_OK);
    ::close(pipeFds[1]);
    ASSERT_EQ(read.wait_for(kWait), std::future_status::ready);
    EXPECT_TRUE(read.get() == body) << "pipe";
    ::close(pipeFds[0]);

    struct CCase {
        const char* name;
        int errorCode;
    };
    for (const CCase c : {CCase{"/dev/full", ENOSPC}, CCase{"a pipe without a reader", EPIPE}}) {
        SCOPED_TRACE(c.name);
        int fd = -1;
        if (c.errorCode == ENOSPC) {
            fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        } else {
            ASSERT_EQ(::pipe2(pipeFds, O_CLOEXEC), 0);
            ::close(pipeFds[0]);
            fd = pipeFds[1];
        }
        ASSERT_GE(fd, 0);
        std::atomic<bool> stop{false};
        auto written = std::async(std::launch::async, [&] {
            return StatusOf([&] { MakeWriter(fd, stop)->Write(body.data(), body.size()); });
        });
        const bool ended = written.wait_for(kWait) == std::future_status::ready;
        EXPECT_TRUE(ended) << "the write never ended";
        stop.store(true); // a write that kept retrying ends here, and the test with it
        const auto status = written.get();
        EXPECT_EQ(status.status, VRAXV3_E_WIN32);
        EXPECT_EQ(status.systemCode, static_cast<std::uint32_t>(c.errorCode));
        ::close(fd);
    }
}
