#pragma once
#include <string>

namespace VRAX::PortableTivorn {

// Where the program keeps its files. The program is portable: the settings and the lock file
// live beside its executable, so that a copy on a USB memory carries them from PC to PC. An
// installed copy (a folder the user cannot write, or one under /usr) keeps them in the user's
// configuration folder instead: $XDG_CONFIG_HOME/tivorn/, by default ~/.config/tivorn/.
class CPathManager {
public:
    static constexpr const wchar_t* SETTING_FILE_NAME = L"vraxtv.dat";

    // The full path of the running executable, or empty when it cannot be determined.
    static std::wstring GetApplicationPath();
    // Its folder with a trailing '/', or empty as above.
    static std::wstring GetApplicationFolder();
    // The folder of the settings and the lock file, with a trailing '/' (empty as above).
    static std::wstring GetSettingFolder();
    // "<setting folder>vraxtv.dat", or empty as above.
    static std::wstring GetSettingFilePath();
    // The lock file: "<setting folder>.<program name>_lock", or empty as above.
    static std::wstring GetLockFilePath();
    // The lock file in the program's folder when this user keeps the settings elsewhere only
    // because that folder is read-only for them (a folder others share, not an installed
    // location): a copy running out of it is to be found. Empty otherwise.
    static std::wstring GetProgramLockFilePath();

    // The rule behind GetSettingFolder: applicationFolder when it is writable and not an
    // installed location, otherwise the configuration folder built from the values of
    // XDG_CONFIG_HOME and HOME (null when unset; a relative XDG_CONFIG_HOME is ignored).
    static std::wstring ChooseSettingFolder(const std::wstring& applicationFolder, bool writable,
                                            const char* configHome, const char* home);
};

} // namespace VRAX::PortableTivorn
