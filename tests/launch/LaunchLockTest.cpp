#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "app/core/CCoreImpl.h"
#include "app/launch/CLaunchLock.h"
#include "app/launch/CLaunchPaths.h"
#include "library/utility/StringConvert.h"
#include "tests/support/TestBytes.h"

using tivorn::test::CTempDir;
using VRAX::Launch::CLaunchLock;
using VRAX::Launch::CLaunchPaths;

namespace {

std::wstring W(const std::string& s) {
    return VRAXLibV3::utility::FromUtf8(s);
}

// Another copy of the program: a forked process that takes the launch lock with the given
// session and lock file, reports the result on a pipe and keeps the lock until told to end
// (or killed).
class CHolder {
public:
    CHolder(const std::string& sessionLock, const std::string& lockFile,
            std::function<void()> beforeLock = {}) {
        int report[2], release[2];
        EXPECT_EQ(::pipe(report), 0);
        EXPECT_EQ(::pipe(release), 0);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(report[0]);
            ::close(release[1]);
            if (beforeLock) {
                beforeLock();
            }
            char result = 'x';
            {
                CLaunchLock lock(W(sessionLock), W(lockFile));
                result = static_cast<char>('0' + lock.Lock());
                (void)!::write(report[1], &result, 1);
                char c;
                (void)!::read(release[0], &c, 1); // until the parent closes its end
            }
            ::_exit(0);
        }
        ::close(report[1]);
        ::close(release[0]);
        m_release = release[1];
        char c = 'x';
        EXPECT_EQ(::read(report[0], &c, 1), 1);
        ::close(report[0]);
        result = static_cast<CLaunchLock::LAUNCH_LOCK_RESULT>(c - '0');
    }
    ~CHolder() { End(); }
    // Lets the copy release its lock and end normally.
    void End() {
        if (m_release >= 0) {
            ::close(m_release);
            m_release = -1;
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    void Kill() {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        ::close(m_release);
        m_release = -1;
    }

    CLaunchLock::LAUNCH_LOCK_RESULT result = CLaunchLock::LAUNCH_LOCK_FOLDER_BUSY;

private:
    pid_t m_pid = -1;
    int m_release = -1;
};

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class LaunchLockTest : public ::testing::Test {
protected:
    std::string Session(const char* name) const {
        const std::string folder = dir.Path() + "/" + name;
        std::filesystem::create_directories(folder);
        return VRAXLibV3::utility::ToUtf8(CLaunchPaths::GetSessionLockPath(W(folder)));
    }
    CTempDir dir;
    std::string lockFile = dir.Path() + "/.tivorn_lock";
};

} // namespace

// A second copy of the same session is stopped by the session lock, a copy of another
// session (another runtime folder, as on another PC) by the lock file; both go free once the
// first copy ends, normally or killed, and the file is gone after a normal end.
TEST_F(LaunchLockTest, SecondCopiesAndRelease) {
    const std::string sessionA = Session("runA"), sessionB = Session("runB");
    CHolder first(sessionA, lockFile);
    ASSERT_EQ(first.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    EXPECT_EQ(Read(lockFile), "0");

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(CHolder(sessionA, lockFile).result, CLaunchLock::LAUNCH_LOCK_SESSION_BUSY);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000))
        << "gave up before the second of waiting";
    EXPECT_EQ(CHolder(sessionB, lockFile).result, CLaunchLock::LAUNCH_LOCK_FOLDER_BUSY);
    EXPECT_EQ(Read(lockFile), "0") << "a failed attempt must leave the holder's file alone";

    first.End();
    EXPECT_FALSE(std::filesystem::exists(lockFile));
    CHolder again(sessionB, lockFile);
    EXPECT_EQ(again.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    again.Kill();
    EXPECT_EQ(CHolder(sessionA, lockFile).result, CLaunchLock::LAUNCH_LOCK_TAKEN);
}

// A copy that finds the lock released while it waits takes it within the second.
TEST_F(LaunchLockTest, WaitsForTheHolderToEnd) {
    const std::string session = Session("run");
    CHolder first(session, lockFile);
    ASSERT_EQ(first.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    std::thread ender([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first.End();
    });
    CLaunchLock lock(W(session), W(lockFile));
    EXPECT_EQ(lock.Lock(), CLaunchLock::LAUNCH_LOCK_TAKEN);
    ender.join();
}

// Copies that start and end over and over never hold the folder's lock at the same time, also
// when one takes it just as the previous holder removes the file.
TEST_F(LaunchLockTest, NeverTwoHolders) {
    const std::string inside = dir.Path() + "/inside";
    std::vector<pid_t> children;
    for (int c = 0; c < 4; ++c) {
        const std::string session = Session(("run" + std::to_string(c)).c_str());
        const pid_t pid = ::fork();
        if (pid == 0) {
            int overlaps = 0;
            for (int round = 0; round < 40; ++round) {
                CLaunchLock lock(W(session), W(lockFile));
                if (lock.Lock() != CLaunchLock::LAUNCH_LOCK_TAKEN) {
                    continue;
                }
                const int fd = ::open(inside.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
                if (fd < 0) {
                    ++overlaps;
                } else {
                    ::close(fd);
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    ::unlink(inside.c_str());
                }
                lock.Unlock();
            }
            ::_exit(overlaps == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = -1;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "two copies held the lock";
    }
}

// A folder where the lock file cannot be created (a write-protected memory) and a runtime
// folder where the session lock cannot live do not stop the program.
TEST_F(LaunchLockTest, UnwritableFoldersStillStart) {
    const std::string readOnly = dir.Path() + "/ro";
    std::filesystem::create_directories(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    ::chmod(dir.Path().c_str(), 0755);
    const std::string session =
        VRAXLibV3::utility::ToUtf8(CLaunchPaths::GetSessionLockPath(W(readOnly)));
    // Root writes anywhere: the copy then runs as an ordinary user.
    CHolder copy(session, readOnly + "/.tivorn_lock", [] {
        if (::geteuid() == 0) {
            const passwd* nobody = ::getpwnam("nobody");
            if (nobody == nullptr || ::setgid(nobody->pw_gid) != 0 ||
                ::setuid(nobody->pw_uid) != 0) {
                ::_exit(2);
            }
        }
    });
    EXPECT_EQ(copy.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    copy.End();
    ::chmod(readOnly.c_str(), 0755);
}

// The core's lock: a second Lock by the holder is refused; LockedElsewhere tells a copy in
// another session apart from one in this session; Terminate releases everything.
TEST_F(LaunchLockTest, CoreLock) {
    using VRAX::PortableTivorn::CCoreImpl;
    using VRAX::PortableTivorn::CCorePaths;
    const std::string sessionA = Session("runA"), sessionB = Session("runB");
    CCorePaths paths;
    paths.lockFile = W(lockFile);
    paths.sessionLockFile = W(sessionA);
    ::utility::CObjectRelease<CCoreImpl*> core(CCoreImpl::Create(paths));
    ASSERT_TRUE(core->Lock());
    EXPECT_FALSE(core->Lock());
    EXPECT_FALSE(core->LockedElsewhere());
    EXPECT_EQ(CHolder(sessionB, lockFile).result, CLaunchLock::LAUNCH_LOCK_FOLDER_BUSY);
    core->Terminate();
    EXPECT_FALSE(std::filesystem::exists(lockFile));

    CHolder other(sessionB, lockFile);
    ASSERT_EQ(other.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    ::utility::CObjectRelease<CCoreImpl*> second(CCoreImpl::Create(paths));
    EXPECT_FALSE(second->Lock());
    EXPECT_TRUE(second->LockedElsewhere());
}

TEST(LaunchPaths, Names) {
    EXPECT_EQ(CLaunchPaths::GetLockFilePath(L"/media/usb/", L"/media/usb/tivorn"),
              L"/media/usb/.tivorn_lock");
    EXPECT_EQ(CLaunchPaths::GetLockFilePath(L"/a/", L"/a/Reader.exe"), L"/a/.Reader_lock");
    EXPECT_EQ(CLaunchPaths::GetSessionLockPath(L"/run/user/1000"),
              L"/run/user/1000/{5CA31B39-AB64-4EDF-BBB4-E88C95AE9BBE}.lock");
    // /tmp is shared by every user: the user is part of the name.
    EXPECT_EQ(CLaunchPaths::GetSessionLockPath(L"/tmp"),
              L"/tmp/{5CA31B39-AB64-4EDF-BBB4-E88C95AE9BBE}-" + std::to_wstring(::getuid()) +
                  L".lock");
}
