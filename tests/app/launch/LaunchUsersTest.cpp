// The launch lock between users: a program folder shared by several users, and a shared
// temporary folder where another local user creates our names first. Run as root, the test
// becomes throw-away users (user ids without an account) in forked copies. Run as an ordinary
// user, each test runs again inside a user namespace of its own where that user is root and
// the user's subordinate ids (/etc/subuid, /etc/subgid, mapped by uidmap's newuidmap) are the
// other users; without them the tests are skipped, since one id is all an ordinary user may
// map by itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "app/launch/CLaunchLock.h"
#include "app/launch/CLaunchPaths.h"
#include "app/launch/CSocketPeer.h"
#include "library/utility/StringConvert.h"
#include "tests/app/launch/CLaunchHolder.h"
#include "tests/support/TestBytes.h"

using tivorn::test::CTempDir;
using VRAX::Launch::CLaunchLock;
using VRAX::Launch::CLaunchPaths;
using CHolder = tivorn::test::CLaunchHolder;

namespace {

std::string U(const std::wstring& s) {
    return VRAXLibV3::utility::ToUtf8(s);
}

// An id that names neither a user nor a group of this system.
uid_t SpareId(uid_t from) {
    for (uid_t id = from;; ++id) {
        if (::getpwuid(id) == nullptr && ::getgrgid(id) == nullptr) {
            return id;
        }
    }
}

// Makes the calling (forked) process user id with its own group and, when given, one more
// group, and the usual umask, so that file modes come from the code, not from the test.
std::function<void()> Become(uid_t id, gid_t extraGroup = 0) {
    return [id, extraGroup] {
        const gid_t groups[] = {extraGroup};
        if (::setgroups(extraGroup != 0 ? 1 : 0, groups) != 0 || ::setgid(id) != 0 ||
            ::setuid(id) != 0) {
            ::_exit(3);
        }
        ::umask(022);
    };
}

// A local socket listening at path that every user may reach, or -1.
int ListenAt(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::chmod(path.c_str(), 0777) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ConnectTo(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The first subordinate id of the calling user in file (/etc/subuid or /etc/subgid) with at
// least 65536 ids, or 0.
unsigned long SubordinateStart(const char* file) {
    const passwd* user = ::getpwuid(::geteuid());
    std::ifstream in(file);
    std::string line;
    while (user != nullptr && std::getline(in, line)) {
        const auto first = line.find(':'), second = line.find(':', first + 1);
        if (second == std::string::npos) {
            continue;
        }
        const std::string owner = line.substr(0, first);
        if (owner != user->pw_name && owner != std::to_string(::geteuid())) {
            continue;
        }
        const unsigned long start = std::stoul(line.substr(first + 1, second - first - 1));
        if (std::stoul(line.substr(second + 1)) >= 65536) {
            return start;
        }
    }
    return 0;
}

class LaunchUsersTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0) {
            RunInUserNamespace();
            return;
        }
        ::chmod(dir.Path().c_str(), 0755);
    }
    // The test's body runs only where the process may act as other users.
    bool ranElsewhere = false;

    CTempDir dir;
    const uid_t first = SpareId(61000);
    const uid_t second = SpareId(first + 1);
    const gid_t team = SpareId(second + 1);

private:
    void RunInUserNamespace() {
        if (std::getenv("TIVORN_USER_NAMESPACE") != nullptr) {
            FAIL() << "not root inside the user namespace";
        }
        const unsigned long users = SubordinateStart("/etc/subuid");
        const unsigned long groups = SubordinateStart("/etc/subgid");
        if (users == 0 || groups == 0 ||
            std::system("command -v newuidmap >/dev/null && command -v unshare >/dev/null") != 0) {
            GTEST_SKIP() << "needs root, or a user namespace: uidmap installed and a range of "
                            "65536 ids for this user in /etc/subuid and /etc/subgid";
        }
        char self[4096] = {};
        ASSERT_GT(::readlink("/proc/self/exe", self, sizeof(self) - 1), 0);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string command =
            "TIVORN_USER_NAMESPACE=1 unshare --map-root-user --map-users=" + std::to_string(users) +
            ",1,65536 --map-groups=" + std::to_string(groups) + ",1,65536 '" + self +
            "' --gtest_filter=" + test->test_suite_name() + "." + test->name() + " 2>&1";
        std::string output;
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[1024];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0;) {
            output.append(buffer, n);
        }
        EXPECT_EQ(::pclose(pipe), 0) << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        ranElsewhere = true;
    }
};

} // namespace

// Two users run the program from one folder (a shared folder or a memory every user may write,
// a group's folder, or one user's folder the other may only read): the lock file gets its mode
// from the folder, and while one user's copy runs the other's is told "another PC" instead of
// running unguarded; once it ends, the other's copy runs.
TEST_F(LaunchUsersTest, SharedProgramFolder) {
    if (ranElsewhere) {
        return;
    }
    const struct {
        const char* name;
        mode_t folderMode;
        gid_t folderGroup; // 0: the first user's group
        gid_t extraGroup;
        mode_t fileMode;
    } cases[] = {
        {"everybody writes", 0777, 0, 0, 0666},
        {"the group writes", 02775, team, team, 0664},
        {"the other user only reads", 0755, 0, 0, 0644},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir.Path() + "/" + c.name;
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), first, c.folderGroup != 0 ? c.folderGroup : first), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        const std::string lockFile = folder + "/.tivorn_lock";

        CHolder one("", lockFile, Become(first, c.extraGroup));
        ASSERT_EQ(one.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
        struct stat status {};
        ASSERT_EQ(::stat(lockFile.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.fileMode);
        EXPECT_EQ(CHolder("", lockFile, Become(second, c.extraGroup)).result,
                  CLaunchLock::LAUNCH_LOCK_FOLDER_BUSY);
        one.End();
        EXPECT_EQ(CHolder("", lockFile, Become(second, c.extraGroup)).result,
                  CLaunchLock::LAUNCH_LOCK_TAKEN);
    }
}

// A folder shared through an ACL (a named user, with or without a default ACL, or a named
// group): whichever of the two users starts first, the lock file lets the other open it, so the
// other is told "another PC" while the first runs and takes over the file a crashed first copy
// left. A lock file that a user who may write the folder cannot open at all (made without the
// folder's access) counts as held, never as no lock.
TEST_F(LaunchUsersTest, AclSharedProgramFolder) {
    if (ranElsewhere) {
        return;
    }
    if (std::system("command -v setfacl >/dev/null") != 0) {
        GTEST_SKIP() << "needs setfacl (package acl)";
    }
    const std::string user = std::to_string(second), group = std::to_string(team);
    const struct {
        const char* name;
        std::string acl;
        gid_t extraGroup;
    } cases[] = {
        {"a named user", "u:" + user + ":rwx", 0},
        {"a named user and a default ACL", "u:" + user + ":rwx,d:u:" + user + ":rwx", 0},
        {"a named group", "g:" + group + ":rwx", team},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = dir.Path() + "/" + c.name;
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), first, first), 0);
        ASSERT_EQ(::chmod(folder.c_str(), 0770), 0);
        ASSERT_EQ(std::system(("setfacl -m '" + c.acl + "' '" + folder + "'").c_str()), 0);
        const std::string lockFile = folder + "/.tivorn_lock";
        for (const auto& [starter, other] : {std::pair{first, second}, std::pair{second, first}}) {
            SCOPED_TRACE(starter == first ? "the owner starts" : "the named one starts");
            CHolder one("", lockFile, Become(starter, c.extraGroup));
            ASSERT_EQ(one.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
            EXPECT_EQ(CHolder("", lockFile, Become(other, c.extraGroup)).result,
                      CLaunchLock::LAUNCH_LOCK_FOLDER_BUSY);
            one.Kill(); // its file stays behind, and the other user must be able to open it
            CHolder next("", lockFile, Become(other, c.extraGroup));
            EXPECT_EQ(next.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
            next.End();
            EXPECT_FALSE(std::filesystem::exists(lockFile));
        }
    }

    const std::string folder = dir.Path() + "/open";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string lockFile = folder + "/.tivorn_lock";
    CHolder owner("", lockFile, [&] {
        Become(first)();
        ::close(::open(lockFile.c_str(), O_CREAT | O_WRONLY, 0600));
    });
    ASSERT_EQ(owner.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    EXPECT_EQ(CHolder("", lockFile, Become(second)).result, CLaunchLock::LAUNCH_LOCK_FOLDER_BUSY);
}

// A user who may only read the program folder keeps the settings (and their lock) in a folder
// of their own, but still finds a copy running out of the program folder ("another PC"). They
// only look at that lock, so the folder's own users start whether or not they run.
TEST_F(LaunchUsersTest, ReadOnlyProgramFolder) {
    if (ranElsewhere) {
        return;
    }
    const std::string folder = dir.Path() + "/program", own = dir.Path() + "/config";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.c_str(), first, first), 0);
    ASSERT_EQ(::mkdir(own.c_str(), 0700), 0);
    ASSERT_EQ(::chown(own.c_str(), second, second), 0);
    const std::string programLock = folder + "/.tivorn_lock", ownLock = own + "/.tivorn_lock";

    CHolder writer("", programLock, Become(first));
    ASSERT_EQ(writer.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    EXPECT_EQ(CHolder("", ownLock, Become(second), programLock).result,
              CLaunchLock::LAUNCH_LOCK_FOLDER_BUSY);
    writer.End();
    CHolder reader("", ownLock, Become(second), programLock);
    ASSERT_EQ(reader.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    EXPECT_EQ(CHolder("", programLock, Become(first)).result, CLaunchLock::LAUNCH_LOCK_TAKEN);
}

// A user who can only read the lock file (left behind by the other user's crashed copy) holds
// it for reading: the other user's copy is then the one told "another PC".
TEST_F(LaunchUsersTest, ReaderKeepsWriterOut) {
    if (ranElsewhere) {
        return;
    }
    const std::string folder = dir.Path() + "/program";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chown(folder.c_str(), first, first), 0);
    const std::string lockFile = folder + "/.tivorn_lock";
    CHolder crashed("", lockFile, Become(first));
    ASSERT_EQ(crashed.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    crashed.Kill();

    CHolder reader("", lockFile, Become(second));
    ASSERT_EQ(reader.result, CLaunchLock::LAUNCH_LOCK_TAKEN);
    EXPECT_EQ(CHolder("", lockFile, Become(first)).result, CLaunchLock::LAUNCH_LOCK_FOLDER_BUSY);
    reader.End();
    EXPECT_TRUE(::access(lockFile.c_str(), F_OK) == 0) << "the reader removed the writer's file";
    EXPECT_EQ(CHolder("", lockFile, Become(first)).result, CLaunchLock::LAUNCH_LOCK_TAKEN);
}

// Without a session runtime folder, another local user who creates our private folder's name
// first in the shared temporary folder (a folder, a link to one, a file; decoys at the names of
// the fallback folder; the attacker holding a session lock inside) never keeps us from
// starting: we make a private folder of our own beside it, which a second start finds again, so
// the second start meets the first (the session lock, the activation socket) and is not told
// "another PC".
TEST_F(LaunchUsersTest, SquattedTemporaryFolder) {
    if (ranElsewhere) {
        return;
    }
    const std::string temp = dir.Path() + "/tmp";
    ASSERT_EQ(::mkdir(temp.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(temp.c_str(), 01777), 0);
    const std::string name = temp + "/tivorn-" + std::to_string(::geteuid());
    const std::string elsewhere = temp + "/attacker";
    const std::string ours = dir.Path() + "/ours"; // a private folder of ours a link may name
    ASSERT_EQ(::mkdir(ours.c_str(), 0700), 0);
    const auto asAttacker = [&](const std::function<void()>& squat) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            Become(first)();
            ::umask(0);
            squat();
            ::_exit(0);
        }
        int status = -1;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    };
    asAttacker([&] {
        ::mkdir((name + ".AAAAAA").c_str(), 0700);
        (void)!::symlink(ours.c_str(), (name + ".000000").c_str());
    });
    const struct {
        const char* name;
        std::function<void()> squat;
    } cases[] = {
        {"another user's folder", [&] { ::mkdir(name.c_str(), 0777); }},
        {"another user's private folder", [&] { ::mkdir(name.c_str(), 0700); }},
        {"a link to another user's folder",
         [&] {
             ::mkdir(elsewhere.c_str(), 0777);
             (void)!::symlink(elsewhere.c_str(), name.c_str());
         }},
        {"another user's file", [&] { ::close(::open(name.c_str(), O_CREAT | O_WRONLY, 0666)); }},
    };
    const std::wstring wideTemp = VRAXLibV3::utility::FromUtf8(temp);
    const std::wstring lockFile = VRAXLibV3::utility::FromUtf8(dir.Path() + "/.tivorn_lock");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asAttacker(c.squat);
        // The attacker also holds the session lock where the old code looked for it.
        const std::string squattedLock =
            U(CLaunchPaths::GetSessionLockPath(VRAXLibV3::utility::FromUtf8(name)));
        CHolder attacker(squattedLock, "", Become(first));

        const std::wstring runtime = CLaunchPaths::GetRuntimeFolder(nullptr, wideTemp);
        ASSERT_NE(runtime, L"");
        EXPECT_TRUE(U(runtime).starts_with(name + ".")) << U(runtime);
        struct stat made {};
        ASSERT_EQ(::lstat(U(runtime).c_str(), &made), 0);
        EXPECT_TRUE(S_ISDIR(made.st_mode));
        EXPECT_EQ(made.st_uid, ::geteuid());
        EXPECT_EQ(made.st_mode & 07777, 0700u);

        CLaunchLock victim(CLaunchPaths::GetSessionLockPath(runtime), lockFile);
        ASSERT_EQ(victim.Lock(), CLaunchLock::LAUNCH_LOCK_TAKEN);
        const int listening = ListenAt(U(CLaunchPaths::GetActivationPath(runtime)));
        ASSERT_GE(listening, 0);
        // The second start, the same user: the first copy's session, and its socket.
        const std::wstring again = CLaunchPaths::GetRuntimeFolder(nullptr, wideTemp);
        EXPECT_EQ(again, runtime);
        EXPECT_EQ(CLaunchLock(CLaunchPaths::GetSessionLockPath(again), lockFile).Lock(),
                  CLaunchLock::LAUNCH_LOCK_SESSION_BUSY);
        const int knock = ConnectTo(U(CLaunchPaths::GetActivationPath(again)));
        EXPECT_TRUE(VRAX::Launch::CSocketPeer::IsThisUser(knock));
        ::close(knock);
        ::close(listening);
        ::unlink(U(CLaunchPaths::GetActivationPath(runtime)).c_str());
        victim.Unlock();
        attacker.End();
        std::filesystem::remove_all(name);
        std::filesystem::remove_all(elsewhere);
    }
    // Our own folder that others could enter is not private either; once it is gone, the usual
    // name is ours again.
    ASSERT_EQ(::mkdir(name.c_str(), 0755), 0);
    EXPECT_NE(U(CLaunchPaths::GetPrivateFolder(wideTemp)), name);
    ::rmdir(name.c_str());
    EXPECT_EQ(U(CLaunchPaths::GetPrivateFolder(wideTemp)), name);
}

// A second copy asks who listens on the activation socket before it sends anything: another
// user's listener at the name is not our running copy.
TEST_F(LaunchUsersTest, SocketOwner) {
    if (ranElsewhere) {
        return;
    }
    const std::string folder = dir.Path() + "/sockets";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string ours = folder + "/ours";
    const int server = ListenAt(ours);
    ASSERT_GE(server, 0);
    const int toOurs = ConnectTo(ours);
    EXPECT_TRUE(VRAX::Launch::CSocketPeer::IsThisUser(toOurs));
    ::close(toOurs);
    ::close(server);

    const std::string theirs = folder + "/theirs";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        Become(first)();
        const int fd = ListenAt(theirs);
        const char c = fd >= 0 ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, '1');
    const int toTheirs = ConnectTo(theirs);
    EXPECT_GE(toTheirs, 0);
    EXPECT_FALSE(VRAX::Launch::CSocketPeer::IsThisUser(toTheirs));
    EXPECT_FALSE(VRAX::Launch::CSocketPeer::IsThisUser(-1));
    ::close(toTheirs);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}
