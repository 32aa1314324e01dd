#include "app/shell/CVRAXPortableTivornUIUtility.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>

#include "app/utility/StringTable.h"
#include "library/utility/FileTime.h"
#include "library/utility/StringConvert.h"

namespace VRAX::PortableTivorn {

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// One line of user-dirs.dirs: XDG_DESKTOP_DIR="$HOME/folder" or an absolute path, with the
// shell quoting that xdg-user-dirs writes (\" and \\ and \$).
std::optional<std::string> DesktopFromUserDirsLine(const std::string& line,
                                                   const std::string& home) {
    static const std::string KEY = "XDG_DESKTOP_DIR=\"";
    const auto start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, KEY.size(), KEY) != 0) {
        return std::nullopt;
    }
    std::string value;
    std::size_t i = start + KEY.size();
    for (; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
        }
        value.push_back(line[i]);
    }
    if (i >= line.size()) {
        return std::nullopt;
    }
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
        return home + value.substr(5);
    }
    if (value.empty() || value[0] != '/') {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::wstring CVRAXPortableTivornUIUtility::GetTitle() {
    return LoadString(IDS_APP_TITLE);
}

std::wstring CVRAXPortableTivornUIUtility::FormatSize(std::uint64_t size) {
    if (size < 1000) {
        return std::to_wstring(size) + L" " + LoadString(IDS_BYTE_UNIT);
    }
    static const wchar_t* const UNITS[] = {L"KB", L"MB", L"GB", L"TB", L"PB", L"EB"};
    std::uint64_t divisor = 1;
    for (std::size_t unit = 0; unit < std::size(UNITS); ++unit) {
        divisor *= 1024;
        const std::uint64_t quotient = size / divisor;
        const bool last = unit + 1 == std::size(UNITS);
        if (quotient < 100) {
            // Truncated to two decimals, shown with three significant digits.
            const std::uint64_t hundredths =
                static_cast<std::uint64_t>((static_cast<long double>(size) * 100) / divisor);
            wchar_t text[32];
            if (hundredths < 1000) {
                std::swprintf(text, 32, L"%u.%02u", static_cast<unsigned>(hundredths / 100),
                              static_cast<unsigned>(hundredths % 100));
                // 0.97 reads as 0.970: three significant digits below 1.
                if (hundredths < 100) {
                    std::swprintf(text, 32, L"0.%02u0", static_cast<unsigned>(hundredths));
                }
            } else {
                std::swprintf(text, 32, L"%u.%u", static_cast<unsigned>(hundredths / 100),
                              static_cast<unsigned>((hundredths % 100) / 10));
            }
            return std::wstring(text) + L" " + UNITS[unit];
        }
        if (quotient < 1000 || last) {
            return std::to_wstring(quotient) + L" " + UNITS[unit];
        }
    }
    return std::to_wstring(size);
}

std::wstring CVRAXPortableTivornUIUtility::FormatTime(std::uint64_t fileTime) {
    if (fileTime < VRAXLibV3::utility::FILETIME_UNIX_EPOCH) {
        return LoadString(IDS_UNKNOWN_SIZE);
    }
    const auto seconds =
        static_cast<std::time_t>(VRAXLibV3::utility::FileTimeToUnix(fileTime).seconds);
    std::tm local{};
    if (::localtime_r(&seconds, &local) == nullptr) {
        return LoadString(IDS_UNKNOWN_SIZE);
    }
    const std::string format = VRAXLibV3::utility::ToUtf8(LoadString(IDS_OVERWRITE_MODIFIED));
    char text[128 * 4];
    const std::size_t length = std::strftime(text, sizeof(text), format.c_str(), &local);
    return VRAXLibV3::utility::FromUtf8(std::string(text, length));
}

std::wstring CVRAXPortableTivornUIUtility::GetDesktopFolder() {
    const char* home = std::getenv("HOME");
    const std::string homeFolder = home != nullptr ? home : "";
    if (const char* desktop = std::getenv("XDG_DESKTOP_DIR"); desktop != nullptr && *desktop) {
        if (IsFolder(desktop)) {
            return VRAXLibV3::utility::FromUtf8(desktop);
        }
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configFolder =
        config != nullptr && *config == '/' ? std::string(config) : homeFolder + "/.config";
    std::ifstream dirs(configFolder + "/user-dirs.dirs");
    std::string line;
    while (std::getline(dirs, line)) {
        if (const auto desktop = DesktopFromUserDirsLine(line, homeFolder);
            desktop && IsFolder(*desktop)) {
            return VRAXLibV3::utility::FromUtf8(*desktop);
        }
    }
    if (!homeFolder.empty() && IsFolder(homeFolder + "/Desktop")) {
        return VRAXLibV3::utility::FromUtf8(homeFolder + "/Desktop");
    }
    return VRAXLibV3::utility::FromUtf8(homeFolder);
}

std::wstring CVRAXPortableTivornUIUtility::GetApplicationFolder() {
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) {
        return {};
    }
    return GetParentFolder(VRAXLibV3::utility::FromUtf8(std::string(path, length)));
}

std::wstring CVRAXPortableTivornUIUtility::RemoveTrailingSeparator(std::wstring path) {
    if (path.size() > 1 && path.back() == L'/') {
        path.pop_back();
    }
    return path;
}

std::wstring CVRAXPortableTivornUIUtility::GetParentFolder(const std::wstring& path) {
    const std::wstring trimmed = RemoveTrailingSeparator(path);
    const auto at = trimmed.rfind(L'/');
    if (at == std::wstring::npos || trimmed == L"/") {
        return {};
    }
    return at == 0 ? std::wstring(L"/") : trimmed.substr(0, at);
}

} // namespace VRAX::PortableTivorn
