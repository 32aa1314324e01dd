#pragma once
#include <cstdint>
#include <string>

namespace VRAX::PortableTivorn {

// Texts and places the front ends share: the title, size and time texts, special folders.
class CVRAXPortableTivornUIUtility {
public:
    static std::wstring GetTitle();
    // "999 バイト", "0.970 KB", "12.3 MB", "456 GB": three significant digits from 1000 up.
    static std::wstring FormatSize(std::uint64_t size);
    // A Windows file time as local time in the modified-time text.
    static std::wstring FormatTime(std::uint64_t fileTime);
    // $XDG_DESKTOP_DIR, else the desktop of ~/.config/user-dirs.dirs (a localised name such
    // as ~/デスクトップ), else ~/Desktop; the home folder when none exists.
    static std::wstring GetDesktopFolder();
    // The folder that holds the running program.
    static std::wstring GetApplicationFolder();
    // path with one trailing "/" removed (the root stays "/").
    static std::wstring RemoveTrailingSeparator(std::wstring path);
    // The folder part of path ("/" for an item at the root); empty when path has none.
    static std::wstring GetParentFolder(const std::wstring& path);
};

} // namespace VRAX::PortableTivorn
