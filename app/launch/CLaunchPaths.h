#pragma once
#include <string>

namespace VRAX::Launch {

// Names of the launch lock's two locks and of the running copy's activation channel.
class CLaunchPaths {
public:
    // The name the session lock and the activation channel are built from.
    static constexpr const wchar_t* MUTEX_NAME = L"{5CA31B39-AB64-4EDF-BBB4-E88C95AE9BBE}";

    // The user's runtime folder ($XDG_RUNTIME_DIR), else /tmp; no trailing '/'.
    static std::wstring GetRuntimeFolder();
    // The session lock's file in runtimeFolder. /tmp is shared by every user, so there the
    // name also carries the user id: one user's copy never stops another user's.
    static std::wstring GetSessionLockPath(const std::wstring& runtimeFolder);
    // Where the running copy listens for a second copy: in runtimeFolder, named after the
    // mutex and the user.
    static std::wstring GetActivationPath(const std::wstring& runtimeFolder);
    // "<folder>.<program name without extension>_lock"; folder ends with '/'.
    static std::wstring GetLockFilePath(const std::wstring& folder, const std::wstring& program);
};

} // namespace VRAX::Launch
