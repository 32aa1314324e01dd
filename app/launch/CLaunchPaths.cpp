#include "app/launch/CLaunchPaths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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
    const std::wstring folder = temp + L"/tivorn-" + std::to_wstring(::geteuid());
    const std::string native = VRAXLibV3::utility::ToUtf8(folder);
    if (::mkdir(native.c_str(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    // Checked through the opened folder itself, so a link put at the name is never followed.
    const int fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    struct stat status {};
    const bool own = ::fstat(fd, &status) == 0 && IsOwnFolder(status, true);
    ::close(fd);
    return own ? folder : std::wstring();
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
