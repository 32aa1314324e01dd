// A real volume on a loop device, mounted and unmounted while the watcher runs. Needs root and
// loop devices (CI runs as root); skipped with the reason otherwise.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "app/keys/CKeyFile.h"
#include "app/usb/CEnumeratorSysfsImpl.h"
#include "app/usb/CGetDeviceKeyUSBImpl.h"
#include "app/usb/CUSBEnumeratorImpl.h"
#include "tests/app/keys/CTestCertificateWriter.h"
#include "tests/app/shell/DriverTestSupport.h"
#include "tests/app/usb/CFakeSystem.h"
#include "tests/support/CContainerWriter.h"
#include "tests/support/LibraryFixture.h"

using namespace tivorn::test;
using namespace VRAX;
namespace fs = std::filesystem;

namespace {

// The fake memory's ids. SetUp gives the same values as hex strings to fake.AddDevice and to
// DeriveUSBKey, so the certificate's key belongs to the memory the sysfs entry describes.
constexpr std::uint16_t VENDOR = 0x0781, PRODUCT = 0x5581;
constexpr const wchar_t* SERIAL = L"LOOP0001";

// Runs the command through the shell with both output streams discarded. It is true only for exit
// status 0, so a missing tool and a failed command both read as false.
bool Run(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Matches fileSystem only as the whole last field of a line: the line must end with the name, and
// the name must fill the line or follow a tab. For "vfat", the line "\tvfat" matches; for "dos",
// the line "\tmsdos" does not, because the character before the name is 's'.
bool KernelHas(const std::string& fileSystem) {
    std::ifstream in("/proc/filesystems");
    for (std::string line; std::getline(in, line);) {
        if (line.size() >= fileSystem.size() &&
            line.compare(line.size() - fileSystem.size(), fileSystem.size(), fileSystem) == 0 &&
            (line.size() == fileSystem.size() ||
             line[line.size() - fileSystem.size() - 1] == '\t')) {
            return true;
        }
    }
    return false;
}

// A small image attached to a loop device. Everything it mounted is unmounted and the device
// detached on destruction, whatever happened in between.
class CLoopVolume {
public:
    // Unmounts in reverse mount order so a nested mount goes before its parent, and detaches
    // lazily any mount that refuses a plain unmount. The loop device is detached only once Create
    // has read its name.
    ~CLoopVolume() {
        for (auto it = m_mounted.rbegin(); it != m_mounted.rend(); ++it) {
            if (::umount2(it->c_str(), 0) != 0) {
                ::umount2(it->c_str(), MNT_DETACH);
            }
        }
        if (!device.empty()) {
            Run("losetup -d " + device);
        }
    }

    // Empty on success, else why the test cannot run here.
    std::string Create(const std::string& folder) {
        // Every return before losetup leaves device empty, so the destructor has nothing to
        // detach.
        if (::geteuid() != 0) {
            return "needs root to attach and mount a loop device";
        }
        if (::access("/dev/loop-control", F_OK) != 0) {
            return "no loop devices (/dev/loop-control is missing)";
        }
        // A FAT volume as on a real memory; kernels without FAT get ext2 instead.
        const std::string image = folder + "/volume.img";
        std::string format;
        // "command -v" checks that the formatting tool is on PATH. fileSystem is recorded here
        // because Mount passes it to mount(2) as the type.
        if (KernelHas("vfat") && Run("command -v mkfs.vfat")) {
            fileSystem = "vfat";
            format = "mkfs.vfat -n QBOXTEST " + image;
        } else if (KernelHas("ext2") && Run("command -v mke2fs")) {
            fileSystem = "ext2";
            format = "mke2fs -q -F -t ext2 " + image;
        } else {
            return "the kernel supports neither vfat nor ext2";
        }
        // A 4 MiB file is formatted in place. Either step failing turns into a skip reason rather
        // than a test failure.
        if (!Run("truncate -s 4M " + image) || !Run(format)) {
            return "cannot make the " + fileSystem + " image";
        }
        // losetup -f --show attaches the image to the first free loop device and prints that
        // device's path. Errors are dropped so only the path reaches fgets.
        FILE* pipe = ::popen(("losetup -f --show " + image + " 2>/dev/null").c_str(), "r");
        char name[256] = {};
        if (pipe == nullptr || std::fgets(name, sizeof(name), pipe) == nullptr) {
            if (pipe != nullptr) {
                ::pclose(pipe);
            }
            return "losetup cannot attach the image";
        }
        ::pclose(pipe);
        // fgets keeps the trailing newline. It is stripped so the path works for stat, mount and
        // losetup -d.
        device = name;
        while (!device.empty() && device.back() == '\n') {
            device.pop_back();
        }
        struct stat status {};
        // The device must be a block device. Its numbers become the "major:minor" text, e.g. major
        // 7 and minor 0 give "7:0". SetUp gives that text to the fake disk so it carries the same
        // number as the real mounted device.
        if (::stat(device.c_str(), &status) != 0 || !S_ISBLK(status.st_mode)) {
            return "no block device " + device;
        }
        number =
            std::to_string(major(status.st_rdev)) + ":" + std::to_string(minor(status.st_rdev));
        return {};
    }

    // Mounts with no flags or data. Only a mount that succeeded is recorded, so Unmount and the
    // destructor never act on a path that was not mounted.
    bool Mount(const std::string& at) {
        fs::create_directories(at);
        if (::mount(device.c_str(), at.c_str(), fileSystem.c_str(), 0, nullptr) != 0) {
            return false;
        }
        m_mounted.push_back(at);
        return true;
    }
    // Acts on the most recent mount only. If nothing is mounted or the unmount fails it returns
    // false and the path stays recorded, so the destructor still tries it.
    bool Unmount() {
        if (m_mounted.empty() || ::umount2(m_mounted.back().c_str(), 0) != 0) {
            return false;
        }
        m_mounted.pop_back();
        return true;
    }

    // Create fills all three; they stay empty before it runs or when it fails early.
    std::string device, number, fileSystem;

private:
    // Paths mounted and not yet unmounted, in mount order.
    std::vector<std::string> m_mounted;
};

// Waits on the watcher's notifications.
class CWaitingListener final : public IUSBEnumeratorListener {
public:
    // Runs on the watcher's thread. It counts under the lock and then wakes every WaitBeyond.
    void OnUSBDeviceChange() override {
        const std::lock_guard<std::mutex> lock(m_lock);
        ++m_count;
        m_changed.notify_all();
    }
    // True when a notification came after the first `seen`; the wait is only a safety net.
    bool WaitBeyond(int seen) {
        // wait_for checks the predicate before sleeping, so notifications that came before the
        // call count. For example, seen 0 with m_count already 1 returns true at once.
        std::unique_lock<std::mutex> lock(m_lock);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_count > seen; });
    }
    // Tests read this before an action and pass it to WaitBeyond, which then waits only for
    // notifications that come after.
    int Count() {
        const std::lock_guard<std::mutex> lock(m_lock);
        return m_count;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_count = 0;
};

// The loop volume with a certificate for the fake memory, and a fake sysfs entry that puts
// the loop device below that memory.
class USBLoopDevice : public ::testing::Test {
protected:
    // A skip still runs the destructors, so volume undoes whatever Create attached. The
    // certificate is written during a mount at "prepare" that ends before any watcher exists, so
    // each test starts with the volume unmounted.
    void SetUp() override {
        EnsureLibrary();
        const std::string reason = volume.Create(dir.Path());
        if (!reason.empty()) {
            GTEST_SKIP() << reason;
        }
        // The certificate goes on while nobody watches.
        ASSERT_TRUE(volume.Mount(dir.Path() + "/prepare"));
        secure::STL::bytes key;
        // The key comes from the same ids the fake memory gets, so the certificate is written
        // under that memory's key.
        ASSERT_TRUE(VRAX::IO::CKeyFile::DeriveUSBKey(VENDOR, PRODUCT, SERIAL, key));
        fs::create_directories(dir.Path() + "/prepare/.Quelbox Pro");
        CTestCertificate certificate;
        certificate.type = "2";
        certificate.use = "0";
        certificate.passcode.reset();
        // Test key pair 0 is also the pair the second test's container is locked to.
        certificate.SetKeys(TestKeyPair(0).publicDer, TestKeyPair(0).privateDer);
        certificate.Write(
            VRAXLibV3::utility::FromUtf8(dir.Path() + "/prepare/.Quelbox Pro/.key.data"), key);
        ASSERT_TRUE(volume.Unmount());
        // The fake disk "sdz" under the fake memory gets the loop device's real number, so the
        // later real mount is seen as a volume of this memory.
        fake.AddDisk(fake.AddDevice("usb1/1-1", "0781", "5581", "LOOP0001"), "sdz", volume.number);
    }

    CTempDir dir;
    CFakeSystem fake{dir.Path()};
    // Declared after dir, so it is destroyed first: its mounts under dir are undone before the
    // temporary folder is removed.
    CLoopVolume volume;
};

} // namespace

TEST_F(USBLoopDevice, MountingShowsTheCertificate) {
    // The enumerator reads the fake sysfs but the process's real mountinfo. Only the real loop
    // mount therefore makes the memory's volume appear, and the test relies on the watcher
    // noticing that change with default options.
    CUSBEnumeratorImpl watcher(std::make_shared<USB::CEnumeratorSysfsImpl>(
                                   fake.sysfs, "/proc/self/mountinfo", fake.labels),
                               CUSBEnumeratorImpl::COptions{});
    utility::CObjectRelease<CGetDeviceKeyUSBImpl*> source(CGetDeviceKeyUSBImpl::Create(&watcher));
    CWaitingListener listener;
    // Start comes before AddListener; the watcher tests show AddListener refused while the watcher
    // is not running.
    ASSERT_TRUE(watcher.Start());
    ASSERT_TRUE(watcher.AddListener(&listener));
    CDeviceKeyList list;
    // With nothing mounted there is no certificate, so GetDeviceKey reports false.
    EXPECT_FALSE(source->GetDeviceKey(list));

    const std::string at = dir.Path() + "/media/stick";
    ASSERT_TRUE(volume.Mount(at));
    // The list is read only after a notification that follows the mount, so it reflects the mount.
    ASSERT_TRUE(listener.WaitBeyond(0)) << "no notification after mounting";
    list.clear();
    ASSERT_TRUE(source->GetDeviceKey(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.front().GetMountPoint(), VRAXLibV3::utility::FromUtf8(at));
    // No label was added for this volume, so the label is the mount point's last component,
    // "stick".
    EXPECT_EQ(list.front().GetLocationLabel(), L"stick");

    // Taken before unmounting, so the next wait is for a notification that follows the unmount.
    const int seen = listener.Count();
    ASSERT_TRUE(volume.Unmount());
    ASSERT_TRUE(listener.WaitBeyond(seen)) << "no notification after unmounting";
    list.clear();
    EXPECT_FALSE(source->GetDeviceKey(list));
    EXPECT_TRUE(list.empty());
    watcher.Stop();
}

// tivorn-cli waits at the password prompt of a container locked to the memory's certificate
// (and a password); mounting the memory unlocks it and the extraction goes on by itself.
TEST_F(USBLoopDevice, CliPromptUnlocksWhenMemoryIsMounted) {
    CContainerWriter writer;
    // A password block with a password never typed, and a public-key block for test key pair 0.
    // The certificate on the memory is what should open the container.
    writer.keyBlocks.push_back(std::make_shared<CPasswordKeyBlockWriter>(L"unknown"));
    writer.keyBlocks.push_back(
        std::make_shared<CPublicKeyKeyBlockWriter>(TestKeyPair(0).publicDer));
    CWriterItem item;
    item.name = L"報告.txt";
    item.content = {'o', 'k'};
    writer.items.push_back(item);
    const std::string container = dir.Write("locked.qbox", writer.Build());
    const std::string out = dir.Path() + "/out";
    fs::create_directories(out);

    int master = -1;
    // forkpty runs the child on a pseudo-terminal, as at an interactive prompt. The parent reads
    // all of the child's output through master.
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::setenv("TIVORN_SETTINGS_FILE", (dir.Path() + "/vraxtv.dat").c_str(), 1);
        ::setenv("TIVORN_KEY_FILE", (dir.Path() + "/none/key.dat").c_str(), 1);
        ::setenv("TIVORN_USER_KEY_ID_FILE", (dir.Path() + "/none/id").c_str(), 1);
        ::setenv("TIVORN_SYSFS_ROOT", fake.sysfs.c_str(), 1);
        ::execl(TIVORN_CLI_PATH, TIVORN_CLI_PATH, "--folder-mode", "1", "-o", out.c_str(),
                container.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    std::string output;
    // Each wait is bounded: a hung child fails the test instead of holding it.
    const auto readUntil = [&](const std::string& text) {
        // One deadline covers all reads of a call. If 4 s pass with only partial output, poll gets
        // at most the remaining 6 s.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (output.find(text) == std::string::npos) {
            pollfd fd{master, POLLIN, 0};
            char buffer[4096];
            ssize_t n = 0;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            // Gives up when the deadline has passed, when poll times out or fails, or when a read
            // returns nothing or fails, as happens once the child has closed the terminal.
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0 ||
                (n = ::read(master, buffer, sizeof(buffer))) <= 0) {
                return false;
            }
            output.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    };
    const bool prompted = readUntil("パスワード: ");
    // The memory is mounted only after the prompt appears, so the CLI is already waiting when the
    // certificate becomes available. Without a prompt nothing is mounted.
    const bool mounted = prompted && volume.Mount(dir.Path() + "/media/stick");
    readUntil("\x04"); // to the end of the output (or the bound)
    ::close(master);
    int raw = 0;
    bool ended = false;
    // Polls waitpid up to 500 times 10 ms apart, about 5 s. A child still running after that is
    // killed and reaped, so no process outlives the test.
    for (int i = 0; i < 500 && !ended; ++i) {
        ended = ::waitpid(pid, &raw, WNOHANG) == pid;
        if (!ended) {
            ::usleep(10000);
        }
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &raw, 0);
    }
    // These asserts come only after the child is reaped, so a failing assert never leaves
    // tivorn-cli running. Each message carries the collected output.
    ASSERT_TRUE(ended) << "waited 5 s for tivorn-cli to end after its output; it was killed\n"
                       << output;
    ASSERT_TRUE(prompted) << "waited 10 s for the password prompt\n" << output;
    ASSERT_TRUE(mounted);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << output;
    // The name in the container and the path read here are both UTF-8.
    std::ifstream extracted(out + "/報告.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(extracted), {}), "ok") << output;
    EXPECT_EQ(output.find("パスワードが違います"), std::string::npos) << output;
}
