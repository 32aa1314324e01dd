#pragma once
#include <string>

namespace VRAX::Launch {

// Names of the launch lock's two locks and of the running copy's activation channel.
class CLaunchPaths {
public:
    // The name the session lock and the activation channel are built from.
    static constexpr const wchar_t* MUTEX_NAME = L"{5CA31B39-AB64-4EDF-BBB4-E88C95AE9BBE}";
    // Where the private runtime folder is made when the session has none.
    static constexpr const wchar_t* SHARED_TEMP = L"/tmp";

    // The user's runtime folder, no trailing '/': $XDG_RUNTIME_DIR when it is an absolute path
    // to a folder of this user that nobody else can write, else GetPrivateFolder(SHARED_TEMP).
    // Empty when neither can be used.
    static std::wstring GetRuntimeFolder();
    static std::wstring GetRuntimeFolder(const char* xdgRuntimeDir, const std::wstring& temp);
    // "<temp>/tivorn-<uid>", made 0700 when missing. Another user can create that name first in
    // a folder every user writes, so it is used only when it is a real folder (no link) owned by
    // this user that nobody else can enter. Otherwise "<temp>/tivorn-<uid>.XXXXXX": the first by
    // name of such folders that is private to this user, made with mkdtemp when there is none.
    // Empty when no folder can be made.
    static std::wstring GetPrivateFolder(const std::wstring& temp);
    // The session lock's file in runtimeFolder; empty for an empty folder.
    static std::wstring GetSessionLockPath(const std::wstring& runtimeFolder);
    // Where the running copy listens for a second copy: in runtimeFolder, named after the
    // mutex and the user; empty for an empty folder.
    static std::wstring GetActivationPath(const std::wstring& runtimeFolder);
    // "<folder>.<program name without extension>_lock"; folder ends with '/'.
    static std::wstring GetLockFilePath(const std::wstring& folder, const std::wstring& program);
};

} // namespace VRAX::Launch
