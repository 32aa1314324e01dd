#include "app/launch/CLaunchPaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "library/utility/StringConvert.h"

namespace VRAX::Launch {

namespace {

std::wstring UserName() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name) {
        return VRAXLibV3::utility::FromUtf8(entry->pw_name);
    }
    return std::to_wstring(::getuid());
}

// A folder of this user that no other user can write into (nor, with privateOnly, enter).
bool IsOwnFolder(const struct stat& status, bool privateOnly) {
    const mode_t others = privateOnly ? 077 : 022;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & others) == 0;
}

// folder is a real folder (no link) of this user that nobody else can enter. Checked through
// the opened folder itself, so a link put at the name is never followed.
bool IsPrivateFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    const bool own = ::fstat(fd, &status) == 0 && IsOwnFolder(status, true);
    ::close(fd);
    return own;
}

// The first, by name, of the folders "<prefix>XXXXXX" in temp that are private to this user;
// empty when there is none. Every copy of this user picks the same one.
std::string FirstPrivateFolder(const std::string& temp, const std::string& prefix) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(temp.c_str()), ::closedir);
    if (!listing) {
        return {};
    }
    std::string first;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
            (first.empty() || name < first) && IsPrivateFolder(temp + "/" + name)) {
            first = name;
        }
    }
    return first.empty() ? std::string() : temp + "/" + first;
}

} // namespace

std::wstring CLaunchPaths::GetRuntimeFolder() {
    return GetRuntimeFolder(std::getenv("XDG_RUNTIME_DIR"), SHARED_TEMP);
}

std::wstring CLaunchPaths::GetRuntimeFolder(const char* xdgRuntimeDir, const std::wstring& temp) {
    if (xdgRuntimeDir != nullptr && xdgRuntimeDir[0] == '/') {
        std::string folder = xdgRuntimeDir;
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
        struct stat status {};
        if (::stat(folder.c_str(), &status) == 0 && IsOwnFolder(status, false)) {
            return VRAXLibV3::utility::FromUtf8(folder);
        }
    }
    return GetPrivateFolder(temp);
}

std::wstring CLaunchPaths::GetPrivateFolder(const std::wstring& temp) {
    const std::string nativeTemp = VRAXLibV3::utility::ToUtf8(temp);
    const std::string usual = nativeTemp + "/tivorn-" + std::to_string(::geteuid());
    if (::mkdir(usual.c_str(), 0700) == 0 || errno == EEXIST) {
        if (IsPrivateFolder(usual)) {
            return VRAXLibV3::utility::FromUtf8(usual);
        }
    }
    // The usual name is taken (by another user, or by our own folder others may enter): a
    // folder of a name nobody can foresee, made 0700 by mkdtemp, found again by every later
    // copy of this user, so that a second copy still meets the first.
    const std::string prefix = "tivorn-" + std::to_string(::geteuid()) + ".";
    std::string found = FirstPrivateFolder(nativeTemp, prefix);
    if (found.empty()) {
        std::string pattern = nativeTemp + "/" + prefix + "XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            return {};
        }
        // Two copies that start together may each make one: both then take the first.
        found = FirstPrivateFolder(nativeTemp, prefix);
    }
    return VRAXLibV3::utility::FromUtf8(found);
}

std::wstring CLaunchPaths::GetSessionLockPath(const std::wstring& runtimeFolder) {
    if (runtimeFolder.empty()) {
        return {};
    }
    return runtimeFolder + L"/" + MUTEX_NAME + L".lock";
}

std::wstring CLaunchPaths::GetActivationPath(const std::wstring& runtimeFolder) {
    if (runtimeFolder.empty()) {
        return {};
    }
    return runtimeFolder + L"/" + MUTEX_NAME + L"-" + UserName();
}

std::wstring CLaunchPaths::GetLockFilePath(const std::wstring& folder,
                                           const std::wstring& program) {
    std::wstring name = program.substr(program.rfind(L'/') + 1);
    if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0) {
        name.resize(dot);
    }
    return folder + L"." + name + L"_lock";
}

} // namespace VRAX::Launch
