#include "app/launch/CFolderAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <vector>

namespace VRAX::Launch {

namespace {

// The kernel's form of an access ACL (linux/posix_acl_xattr.h): a little-endian version word,
// then one entry of tag, permission and id per line of `getfacl`. Written by hand, so that no
// ACL library is needed at build or run time.
constexpr const char* ACCESS_ACL = "system.posix_acl_access";
constexpr std::uint32_t ACL_VERSION = 2;
constexpr std::size_t HEADER_SIZE = 4;
constexpr std::size_t ENTRY_SIZE = 8;
constexpr std::uint32_t NO_ID = 0xffffffffu;

enum ACL_TAG : std::uint16_t {
    ACL_TAG_USER_OBJ = 0x01,
    ACL_TAG_USER = 0x02,
    ACL_TAG_GROUP_OBJ = 0x04,
    ACL_TAG_GROUP = 0x08,
    ACL_TAG_MASK = 0x10,
    ACL_TAG_OTHER = 0x20,
};

constexpr std::uint16_t READ_WRITE = 06;

// What the folder grants each user and group it names (its owner and group among them) and
// everybody else, as rwx bits.
struct CGrants {
    std::map<std::uint32_t, std::uint16_t> users;
    std::map<std::uint32_t, std::uint16_t> groups;
    std::uint16_t other = 0;
};

std::uint32_t Little(const unsigned char* p, std::size_t bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes; i-- > 0;) {
        value = (value << 8) | p[i];
    }
    return value;
}

void PutLittle(std::vector<unsigned char>& out, std::uint32_t value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

CGrants ReadGrants(const std::string& folder, const struct stat& status) {
    CGrants grants;
    grants.other = status.st_mode & 07;
    std::uint16_t ownerGroup = (status.st_mode >> 3) & 07;
    // No ACL (or no ACL support): the mode alone.
    const ssize_t wanted = ::getxattr(folder.c_str(), ACCESS_ACL, nullptr, 0);
    std::vector<unsigned char> acl(wanted > 0 ? static_cast<std::size_t>(wanted) : 0);
    const ssize_t size =
        acl.empty() ? -1 : ::getxattr(folder.c_str(), ACCESS_ACL, acl.data(), acl.size());
    if (size >= static_cast<ssize_t>(HEADER_SIZE) && Little(acl.data(), 4) == ACL_VERSION &&
        (static_cast<std::size_t>(size) - HEADER_SIZE) % ENTRY_SIZE == 0) {
        std::uint16_t mask = 07;
        for (std::size_t at = HEADER_SIZE; at < static_cast<std::size_t>(size); at += ENTRY_SIZE) {
            const auto tag = static_cast<std::uint16_t>(Little(&acl[at], 2));
            const auto perm = static_cast<std::uint16_t>(Little(&acl[at + 2], 2) & 07);
            const std::uint32_t id = Little(&acl[at + 4], 4);
            switch (tag) {
            case ACL_TAG_USER:
                grants.users[id] = perm;
                break;
            case ACL_TAG_GROUP:
                grants.groups[id] = perm;
                break;
            case ACL_TAG_GROUP_OBJ:
                ownerGroup = perm;
                break;
            case ACL_TAG_MASK:
                mask = perm;
                break;
            case ACL_TAG_OTHER:
                grants.other = perm;
                break;
            default:
                break;
            }
        }
        // The mask caps every entry but the owner's and everybody else's.
        for (auto& [id, perm] : grants.users) {
            perm &= mask;
        }
        for (auto& [id, perm] : grants.groups) {
            perm &= mask;
        }
        ownerGroup &= mask;
    }
    // The owner is checked before any named entry; a group entry adds to the others.
    grants.users[status.st_uid] = (status.st_mode >> 6) & 07;
    grants.groups[status.st_gid] |= ownerGroup;
    return grants;
}

} // namespace

void CFolderAccess::GiveToFile(int fd, const std::string& folder) {
    struct stat folderStatus {};
    struct stat file {};
    if (::stat(folder.c_str(), &folderStatus) != 0 || ::fstat(fd, &file) != 0) {
        return;
    }
    const CGrants grants = ReadGrants(folder, folderStatus);
    // Files are read and written, never run: the execute bits stay off.
    const std::uint16_t other = grants.other & READ_WRITE;
    // The file's group is the creator's (or the folder's, in a set-group-ID folder); users of
    // a group the folder does not name get what everybody else gets.
    const auto fileGroup = grants.groups.find(file.st_gid);
    const std::uint16_t group =
        (fileGroup != grants.groups.end() ? fileGroup->second : grants.other) & READ_WRITE;

    std::vector<unsigned char> acl;
    PutLittle(acl, ACL_VERSION, 4);
    const auto entry = [&acl](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        PutLittle(acl, tag, 2);
        PutLittle(acl, perm, 2);
        PutLittle(acl, id, 4);
    };
    entry(ACL_TAG_USER_OBJ, READ_WRITE, NO_ID); // the creator locks and removes it
    std::uint16_t mask = group;
    bool named = false;
    for (const auto& [id, perm] : grants.users) {
        if (id != file.st_uid) {
            entry(ACL_TAG_USER, perm & READ_WRITE, id);
            mask |= perm & READ_WRITE;
            named = true;
        }
    }
    entry(ACL_TAG_GROUP_OBJ, group, NO_ID);
    for (const auto& [id, perm] : grants.groups) {
        if (id != file.st_gid) {
            entry(ACL_TAG_GROUP, perm & READ_WRITE, id);
            mask |= perm & READ_WRITE;
            named = true;
        }
    }
    if (named) {
        entry(ACL_TAG_MASK, mask, NO_ID);
        entry(ACL_TAG_OTHER, other, NO_ID);
        if (::fsetxattr(fd, ACCESS_ACL, acl.data(), acl.size(), 0) == 0) {
            return;
        }
        // No ACL here: the users the mode cannot name find a file they cannot open, which
        // they take for a lock held elsewhere.
    }
    (void)::fchmod(fd, static_cast<mode_t>(0600 | (group << 3) | other));
}

bool CFolderAccess::MayWriteInto(const std::string& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string CFolderAccess::FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

} // namespace VRAX::Launch
