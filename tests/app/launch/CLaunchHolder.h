#pragma once
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "app/launch/CLaunchLock.h"
#include "library/utility/StringConvert.h"

namespace tivorn::test {

// Another copy of the program: a forked process that takes the launch lock with the given
// session and lock file (either may be empty; programLockFile as CLaunchLock takes it), reports
// the result on a pipe and keeps the lock until told to end (or killed). beforeLock runs in the
// copy first (to become another user).
class CLaunchHolder {
public:
    CLaunchHolder(const std::string& sessionLock, const std::string& lockFile,
                  std::function<void()> beforeLock = {}, const std::string& programLockFile = {}) {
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
                VRAX::Launch::CLaunchLock lock(VRAXLibV3::utility::FromUtf8(sessionLock),
                                               VRAXLibV3::utility::FromUtf8(lockFile),
                                               VRAXLibV3::utility::FromUtf8(programLockFile));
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
        EXPECT_EQ(::read(report[0], &c, 1), 1) << "the copy ended before it reported";
        ::close(report[0]);
        result = static_cast<VRAX::Launch::CLaunchLock::LAUNCH_LOCK_RESULT>(c - '0');
    }
    ~CLaunchHolder() { End(); }
    CLaunchHolder(const CLaunchHolder&) = delete;
    CLaunchHolder& operator=(const CLaunchHolder&) = delete;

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

    VRAX::Launch::CLaunchLock::LAUNCH_LOCK_RESULT result =
        VRAX::Launch::CLaunchLock::LAUNCH_LOCK_FOLDER_BUSY;

private:
    pid_t m_pid = -1;
    int m_release = -1;
};

} // namespace tivorn::test
