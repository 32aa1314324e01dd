#include "app/settings/CPathManager.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/launch/CLaunchPaths.h"
#include "library/utility/StringConvert.h"

namespace VRAX::PortableTivorn {

namespace {

constexpr const wchar_t* CONFIG_SUBFOLDER = L"tivorn/";

// Folders of installed programs: even where the user may write them (root), settings beside
// the program would mix one user's settings into the system's files.
bool IsInstalledLocation(const std::wstring& folder) {
    return folder.starts_with(L"/usr/") || folder == L"/bin/" || folder == L"/sbin/";
}

} // namespace

std::wstring CPathManager::GetApplicationPath() {
    std::string target(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", target.data(), target.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < target.size()) {
            target.resize(static_cast<std::size_t>(length));
            break;
        }
        target.resize(target.size() * 2); // possibly cut short: try again with more room
    }
    return VRAXLibV3::utility::FromUtf8(target);
}

std::wstring CPathManager::GetApplicationFolder() {
    std::wstring path = GetApplicationPath();
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos) {
        return {};
    }
    path.resize(slash + 1);
    return path;
}

std::wstring CPathManager::GetSettingFolder() {
    const std::wstring folder = GetApplicationFolder();
    if (folder.empty()) {
        return {};
    }
    const bool writable = ::access(VRAXLibV3::utility::ToUtf8(folder).c_str(), W_OK) == 0;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* entry = ::getpwuid(::getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    return ChooseSettingFolder(folder, writable, std::getenv("XDG_CONFIG_HOME"), home);
}

std::wstring CPathManager::ChooseSettingFolder(const std::wstring& applicationFolder, bool writable,
                                               const char* configHome, const char* home) {
    if (writable && !IsInstalledLocation(applicationFolder)) {
        return applicationFolder;
    }
    std::wstring base;
    if (configHome != nullptr && configHome[0] == '/') {
        base = VRAXLibV3::utility::FromUtf8(configHome);
    } else if (home != nullptr && home[0] == '/') {
        base = VRAXLibV3::utility::FromUtf8(home);
        if (base.back() != L'/') {
            base += L'/';
        }
        base += L".config";
    } else {
        return applicationFolder; // no home to go to: beside the program as before
    }
    if (base.back() != L'/') {
        base += L'/';
    }
    return base + CONFIG_SUBFOLDER;
}

std::wstring CPathManager::GetSettingFilePath() {
    const std::wstring folder = GetSettingFolder();
    return folder.empty() ? std::wstring() : folder + SETTING_FILE_NAME;
}

std::wstring CPathManager::GetLockFilePath() {
    const std::wstring folder = GetSettingFolder();
    return folder.empty() ? std::wstring()
                          : Launch::CLaunchPaths::GetLockFilePath(folder, GetApplicationPath());
}

std::wstring CPathManager::GetProgramLockFilePath() {
    const std::wstring folder = GetApplicationFolder();
    if (folder.empty() || IsInstalledLocation(folder) || GetSettingFolder() == folder) {
        return {};
    }
    return Launch::CLaunchPaths::GetLockFilePath(folder, GetApplicationPath());
}

} // namespace VRAX::PortableTivorn
