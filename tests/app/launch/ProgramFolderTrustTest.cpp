/*
 * Checks CProgramFolderTrust::OpenToOthers against a portable program folder built fresh in a
 * temporary directory for each case. Each case loosens one part of the folder through mode bits,
 * an access ACL or group ownership. It then expects exactly the loosened parts to be reported, as
 * full paths, whether or not the top folder is given with a trailing slash. A case whose change
 * cannot be made on this system is printed and skipped rather than failed.
 */
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "app/launch/CProgramFolderTrust.h"
#include "tests/support/TestBytes.h"

using tivorn::test::CTempDir;
using VRAX::Launch::CProgramFolderTrust;

namespace {

// A portable folder as scripts/portable lays it out, every part writable by its owner alone.
void MakePortableFolder(const std::string& top) {
    // The empty string stands for the top folder itself; chmod 0755 sets each mode exactly,
    // whatever the umask gave, so only the parts a case changes differ.
    for (const char* folder : {"", "/lib", "/plugins", "/plugins/platforms"}) {
        std::filesystem::create_directories(top + folder);
        ::chmod((top + folder).c_str(), 0755);
    }
    for (const char* file : {"/tivorn", "/qt.conf", "/lib/libQt6Core.so.6",
                             "/plugins/platforms/libqxcb.so", "/vraxtv.dat"}) {
        std::ofstream(top + file) << "x";
        ::chmod((top + file).c_str(), 0755);
    }
}

// An access ACL with one more user (id 4242) allowed rwx, as `setfacl -m u:4242:rwx` sets.
bool GrantUser(const std::string& path) {
    std::vector<unsigned char> acl;
    // put appends value low byte first, so put(2, 4) adds the bytes 02 00 00 00.
    const auto put = [&acl](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            acl.push_back(static_cast<unsigned char>(value >> (8 * i)));
        }
    };
    put(2, 4); // version
    const struct {
        std::uint16_t tag, perm;
        std::uint32_t id;
    } entries[] = {{0x01, 7, ~0u}, {0x02, 7, 4242}, {0x04, 5, ~0u}, {0x10, 7, ~0u}, {0x20, 5, ~0u}};
    for (const auto& e : entries) {
        put(e.tag, 2);
        put(e.perm, 2);
        put(e.id, 4);
    }
    // Writing the raw attribute needs no acl tools; where the filesystem refuses ACLs this returns
    // false and the case is skipped.
    return ::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
}

} // namespace

// Each row changes the fresh folder one way and names what is then open to others.
TEST(ProgramFolderTrustTest, NamesWhatOthersMayChange) {
    struct CCase {
        const char* name;
        std::function<bool(const std::string&)> change; // false: not possible here, skipped
        std::vector<std::string> open;
    };
    // Builds a change that sets the mode of one part, given relative to top, and reports whether
    // chmod succeeded.
    const auto mode = [](const char* part, mode_t bits) {
        return [part, bits](const std::string& top) {
            return ::chmod((top + part).c_str(), bits) == 0;
        };
    };
    const std::vector<CCase> cases = {
        {"owner alone", [](const std::string&) { return true; }, {}},
        {"folder writable by all", mode("", 0777), {""}},
        {"folder writable by all but sticky", mode("", 01777), {}},
        {"lib writable by all", mode("/lib", 0757), {"/lib"}},
        {"a plugin folder writable by all",
         mode("/plugins/platforms", 0777),
         {"/plugins/platforms"}},
        {"a library writable by all", mode("/lib/libQt6Core.so.6", 0666), {"/lib/libQt6Core.so.6"}},
        {"qt.conf writable by all", mode("/qt.conf", 0646), {"/qt.conf"}},
        {"the program writable by all", mode("/tivorn", 0757), {"/tivorn"}},
        // The settings beside the program are shared on purpose; they run no code.
        {"settings writable by all", mode("/vraxtv.dat", 0666), {}},
        {"plugins shared through an ACL",
         [](const std::string& top) { return GrantUser(top + "/plugins"); },
         {"/plugins"}},
        {"folder writable by a group that is not the owner's",
         [](const std::string& top) {
             gid_t spare = 4243;
             // Walks up from 4243 to a group id with no group entry; chown to a group the caller
             // is not in normally fails unless run as root, and the case is then skipped.
             while (::getgrgid(spare) != nullptr) {
                 ++spare;
             }
             return ::chown(top.c_str(), ::getuid(), spare) == 0 && ::chmod(top.c_str(), 0775) == 0;
         },
         {""}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case keeps one row's change from reaching the next.
        CTempDir dir;
        const std::string top = dir.Path() + "/tivorn-portable";
        MakePortableFolder(top);
        if (!c.change(top)) {
            std::cout << "skipped here: " << c.name << "\n";
            continue;
        }
        std::vector<std::string> expected;
        for (const std::string& part : c.open) {
            expected.push_back(top + part);
        }
        EXPECT_EQ(CProgramFolderTrust::OpenToOthers(top), expected);
        // Both spellings must give the same paths, each being top joined with a listed part.
        EXPECT_EQ(CProgramFolderTrust::OpenToOthers(top + "/"), expected);
    }
}
