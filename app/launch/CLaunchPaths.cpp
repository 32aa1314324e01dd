#include "app/launch/CLaunchPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "library/utility/StringConvert.h"

namespace VRAX::Launch {

namespace {

constexpr const wchar_t* SHARED_TEMP = L"/tmp";

std::wstring UserName() {
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_name) {
        return VRAXLibV3::utility::FromUtf8(entry->pw_name);
    }
    return std::to_wstring(::getuid());
}

} // namespace

std::wstring CLaunchPaths::GetRuntimeFolder() {
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value == nullptr || value[0] != '/') {
        return SHARED_TEMP;
    }
    std::wstring folder = VRAXLibV3::utility::FromUtf8(value);
    while (folder.size() > 1 && folder.back() == L'/') {
        folder.pop_back();
    }
    return folder;
}

std::wstring CLaunchPaths::GetSessionLockPath(const std::wstring& runtimeFolder) {
    std::wstring path = runtimeFolder + L"/" + MUTEX_NAME;
    if (runtimeFolder == SHARED_TEMP) {
        path += L"-" + std::to_wstring(::getuid());
    }
    return path + L".lock";
}

std::wstring CLaunchPaths::GetActivationPath(const std::wstring& runtimeFolder) {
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
