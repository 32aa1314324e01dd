#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "app/core/CCoreImpl.h"
#include "app/launch/CLaunchLock.h"
#include "app/launch/CLaunchPaths.h"
#include "library/utility/StringConvert.h"
#include "tests/app/launch/CLaunchHolder.h"
#include "tests/support/TestBytes.h"

using tivorn::test::CTempDir;
using CHolder = tivorn::test::CLaunchHolder;
using VRAX::Launch::CLaunchLock;
using VRAX::Launch::CLaunchPaths;

namespace {

std::wstring W(const std::string& s) {
    return VRAXLibV3::utility::FromUtf8(s);
}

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

// A copy that finds the lock released while it waits takes it within the second: the session
// lock of a copy of this session, the lock file of a copy of another session (another PC).
TEST_F(LaunchLockTest, WaitsForTheHolderToEnd) {
    for (const bool sameSession : {true, false}) {
        SCOPED_TRACE(sameSession ? "same session" : "another session");
        CHolder first(Session("run"), lockFile);
        ASSERT_EQ(first.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
        std::thread ender([&first] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            first.End();
        });
        CLaunchLock lock(W(Session(sameSession ? "run" : "other")), W(lockFile));
        EXPECT_EQ(lock.Lock(), CLaunchLock::LAUNCH_LOCK_TAKEN);
        ender.join();
    }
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
            // Each copy must hold the lock several times (within a bound that only a hang
            // reaches); a lock that nobody ever gets proves nothing.
            int overlaps = 0;
            int held = 0;
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (held < 10 && std::chrono::steady_clock::now() < deadline) {
                CLaunchLock lock(W(session), W(lockFile));
                if (lock.Lock() != CLaunchLock::LAUNCH_LOCK_TAKEN) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    continue;
                }
                ++held;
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
            ::_exit(overlaps != 0 ? 1 : held < 10 ? 2 : 0);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = -1;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "a copy died";
        EXPECT_NE(WEXITSTATUS(status), 1) << "two copies held the lock";
        EXPECT_NE(WEXITSTATUS(status), 2) << "a copy never got the free lock";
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

// The lock file follows the settings file the environment names into its folder: runs with
// different settings folders never share a lock, runs with the same one always do, and no
// program folder's lock is looked at for them.
TEST_F(LaunchLockTest, LockBesideSettingsFile) {
    using VRAX::PortableTivorn::CCoreImpl;
    using VRAX::PortableTivorn::CCorePaths;
    const auto pathsFor = [this](const char* folder, const char* session) {
        const std::string settings = dir.Path() + "/" + folder + "/vraxtv.dat";
        ::setenv("TIVORN_SETTINGS_FILE", settings.c_str(), 1);
        CCorePaths paths = CCorePaths::FromEnvironment();
        ::unsetenv("TIVORN_SETTINGS_FILE");
        EXPECT_EQ(paths.programLockFile, L"");
        paths.sessionLockFile = W(Session(session));
        return paths;
    };
    const CCorePaths one = pathsFor("one", "runA");
    std::filesystem::create_directories(dir.Path() + "/one");
    CHolder holder(VRAXLibV3::utility::ToUtf8(one.sessionLockFile),
                   VRAXLibV3::utility::ToUtf8(one.lockFile));
    ASSERT_EQ(holder.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() + "/one")) {
        names.push_back(entry.path().filename().string());
    }
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with(".") && names[0].ends_with("_lock")) << names[0];

    ::utility::CObjectRelease<CCoreImpl*> two(CCoreImpl::Create(pathsFor("two", "runB")));
    EXPECT_TRUE(two->Lock());
    ::utility::CObjectRelease<CCoreImpl*> oneElsewhere(CCoreImpl::Create(pathsFor("one", "runC")));
    EXPECT_FALSE(oneElsewhere->Lock());
    EXPECT_TRUE(oneElsewhere->LockedElsewhere());
}

// The session mutex of the real locations lives in the runtime folder, which is found only
// when the lock is taken: a copy of this session holding it there stops the core's Lock.
TEST_F(LaunchLockTest, SessionLockInTheRuntimeFolderFoundWhenTaken) {
    using VRAX::PortableTivorn::CCoreImpl;
    using VRAX::PortableTivorn::CCorePaths;
    const std::string runtime = dir.Path() + "/run";
    ::mkdir(runtime.c_str(), 0700);
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved != nullptr ? saved : "";
    const std::string settings = dir.Path() + "/settings/vraxtv.dat";
    ::setenv("TIVORN_SETTINGS_FILE", settings.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-folder", 1); // not yet the right one
    CCorePaths paths = CCorePaths::FromEnvironment();
    ::unsetenv("TIVORN_SETTINGS_FILE");
    ::utility::CObjectRelease<CCoreImpl*> core(CCoreImpl::Create(paths));

    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    CHolder sameSession(VRAXLibV3::utility::ToUtf8(CLaunchPaths::GetSessionLockPath(W(runtime))),
                        lockFile);
    ASSERT_EQ(sameSession.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    EXPECT_FALSE(core->Lock());
    EXPECT_FALSE(core->LockedElsewhere());
    if (saved != nullptr) {
        ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);
    } else {
        ::unsetenv("XDG_RUNTIME_DIR");
    }
}

TEST(LaunchPaths, Names) {
    EXPECT_EQ(CLaunchPaths::GetLockFilePath(L"/media/usb/", L"/media/usb/tivorn"),
              L"/media/usb/.tivorn_lock");
    EXPECT_EQ(CLaunchPaths::GetLockFilePath(L"/a/", L"/a/Reader.exe"), L"/a/.Reader_lock");
    EXPECT_EQ(CLaunchPaths::GetSessionLockPath(L"/run/user/1000"),
              L"/run/user/1000/{5CA31B39-AB64-4EDF-BBB4-E88C95AE9BBE}.lock");
    // No usable runtime folder: neither the session lock nor the socket.
    EXPECT_EQ(CLaunchPaths::GetSessionLockPath(L""), L"");
    EXPECT_EQ(CLaunchPaths::GetActivationPath(L""), L"");
}

// The session's runtime folder is used only when it is an absolute path to a folder of this
// user that nobody else can write; otherwise the private folder in the shared temporary folder
// takes its place, made 0700.
TEST(LaunchPaths, RuntimeFolder) {
    CTempDir dir;
    const std::string own = dir.Path() + "/run", open = dir.Path() + "/open";
    ::mkdir(own.c_str(), 0700);
    ::mkdir(open.c_str(), 0700);
    ::chmod(open.c_str(), 0777);
    const std::string ownSlashes = own + "//";
    const std::string relative = std::filesystem::relative(own).string(); // names our folder
    const std::string privateFolder = dir.Path() + "/tivorn-" + std::to_string(::geteuid());
    const struct {
        const char* name;
        const char* value;
        std::string expected;
    } cases[] = {
        {"unset", nullptr, privateFolder},
        {"empty", "", privateFolder},
        {"relative", relative.c_str(), privateFolder},
        {"missing", "/nonexistent/run", privateFolder},
        {"others may write", open.c_str(), privateFolder},
        {"a file", "/dev/null", privateFolder},
        {"own folder", own.c_str(), own},
        {"own folder, trailing slashes", ownSlashes.c_str(), own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            VRAXLibV3::utility::ToUtf8(CLaunchPaths::GetRuntimeFolder(c.value, W(dir.Path()))),
            c.expected);
    }
    struct stat made {};
    ASSERT_EQ(::lstat(privateFolder.c_str(), &made), 0);
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_EQ(made.st_mode & 07777, 0700u);
}
