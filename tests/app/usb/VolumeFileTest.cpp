#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/usb/CVolumeFile.h"
#include "tests/support/TestBytes.h"

using tivorn::test::CTempDir;

// A name on a memory that is not a regular file (a FIFO, a device node) is refused without
// ever being opened: opening one can block, or act on a device. A regular file is read.
TEST(VolumeFile, OpensOnlyRegularFiles) {
    CTempDir dir;
    const std::string volume = dir.Path() + "/volume";
    std::filesystem::create_directories(volume);
    const std::string file = volume + "/key";
    std::ofstream(file) << "key";
    const struct {
        const char* name;
        bool (*make)(const std::string&);
        bool read;
    } cases[] = {
        {"regular file", [](const std::string&) { return true; }, true},
        {"FIFO", [](const std::string& path) { return ::mkfifo(path.c_str(), 0600) == 0; }, false},
        // A character device with /dev/null's numbers (made only where the test may).
        {"device node",
         [](const std::string& path) {
             return ::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        if (c.read) {
            std::ofstream(file) << "key";
        } else if (!c.make(file)) {
            continue; // no device nodes without privileges
        }
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, file.c_str(), IN_OPEN), 0);
        secure::STL::bytes content;
        EXPECT_EQ(VRAX::USB::CVolumeFile::Read(volume, "key", 1024, content), c.read);
        EXPECT_EQ(content.size(), c.read ? 3u : 0u);
        char events[4096];
        const bool opened = ::read(watch, events, sizeof(events)) > 0;
        EXPECT_EQ(opened, c.read) << "opened: " << opened;
        ::close(watch);
    }
}
