#include "app/launch/CProgramFolderTrust.h"

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>

#include <algorithm>

namespace VRAX::Launch {

namespace {

// An access ACL beyond the mode bits names further users or groups; the group bits are then
// its mask, the most any of them gets.
bool HasExtendedAcl(const std::string& path) {
    return ::getxattr(path.c_str(), "system.posix_acl_access", nullptr, 0) > 0;
}

// The group is the owner's alone: user private groups make 775 folders common.
bool IsOwnersOwnGroup(const struct stat& st) {
    const passwd* owner = ::getpwuid(st.st_uid);
    if (owner == nullptr || owner->pw_gid != st.st_gid) {
        return false;
    }
    const group* entry = ::getgrgid(st.st_gid);
    return entry != nullptr && (entry->gr_mem == nullptr || entry->gr_mem[0] == nullptr);
}

bool OpenToOthers(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) != 0) {
        return false;
    }
    if ((st.st_mode & S_IWOTH) != 0) {
        return true;
    }
    return (st.st_mode & S_IWGRP) != 0 && (HasExtendedAcl(path) || !IsOwnersOwnGroup(st));
}

// path and, for a folder, everything below it; symbolic links are judged by what they name,
// which is what the loader opens. Bounded in depth against loops of links.
void Walk(const std::string& path, int depth, std::vector<std::string>& open) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return;
    }
    if (OpenToOthers(path, st)) {
        open.push_back(path);
    }
    if (!S_ISDIR(st.st_mode) || depth == 0) {
        return;
    }
    DIR* dir = ::opendir(path.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        Walk(path + '/' + name, depth - 1, open);
    }
}

} // namespace

std::vector<std::string> CProgramFolderTrust::OpenToOthers(const std::string& folder) {
    std::string base = folder;
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    std::vector<std::string> open;
    Walk(base, 0, open);
    const std::string prefix = base == "/" ? std::string() : base;
    for (const char* file : {"/tivorn", "/tivorn-cli", "/tivorn-font", "/qt.conf"}) {
        Walk(prefix + file, 0, open);
    }
    Walk(prefix + "/lib", 8, open);
    Walk(prefix + "/plugins", 8, open);
    return open;
}

} // namespace VRAX::Launch
