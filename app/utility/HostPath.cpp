/*
 * Makes a host path absolute by text alone. A relative path gets the current folder in front, then
 * empty and "." parts are dropped while ".." parts stay. ResolveHostPath converts a wide path to
 * UTF-8 bytes, requires stat to succeed, and then applies MakeAbsoluteHostPath, turning its
 * error_code into an errno value.
 */
#include "app/utility/HostPath.h"

#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "library/utility/StringConvert.h"

namespace VRAX::PortableTivorn {

namespace {

std::string CurrentFolder(std::error_code& error) {
    std::vector<char> buffer(PATH_MAX);
    // getcwd fails with ERANGE when the buffer is too small, so the buffer doubles from PATH_MAX
    // until the path fits. At 1 MiB, or on any other error, errno is returned instead.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE || buffer.size() >= (std::size_t{1} << 20)) {
            error.assign(errno, std::generic_category());
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

std::string MakeAbsoluteHostPath(const std::string& given, std::error_code& error) {
    error.clear();
    if (given.empty()) {
        error.assign(ENOENT, std::generic_category());
        return {};
    }
    std::string joined;
    if (given.front() != '/') {
        joined = CurrentFolder(error);
        if (error) {
            return {};
        }
        joined += '/';
    }
    joined += given;
    // Part by part: empty and "." parts go, everything else (".." included) stays as it is.
    std::string result;
    std::size_t at = 0;
    while (at < joined.size()) {
        std::size_t end = joined.find('/', at);
        if (end == std::string::npos) {
            end = joined.size();
        }
        const std::string_view part(joined.data() + at, end - at);
        // For "/a//./b/../c/" the parts kept are a, b, .. and c, which gives "/a/b/../c".
        if (!part.empty() && part != ".") {
            result += '/';
            result += part;
        }
        at = end + 1;
    }
    // A path made only of slashes and dots, such as "/./", leaves no parts, and that stands for
    // the root.
    return result.empty() ? std::string("/") : result;
}

std::optional<std::wstring> ResolveHostPath(const std::wstring& value, int& error) {
    if (value.empty()) {
        error = ENOENT;
        return std::nullopt;
    }
    const std::string named = VRAXLibV3::utility::ToUtf8(value);
    struct stat info {};
    if (::stat(named.c_str(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    // A symbolic link keeps its own name, so the subfolder and "beside the container" follow
    // the name the user gave.
    std::error_code failure;
    const std::string result = MakeAbsoluteHostPath(named, failure);
    if (failure) {
        error = failure.value();
        return std::nullopt;
    }
    return VRAXLibV3::utility::FromUtf8(result);
}

} // namespace VRAX::PortableTivorn
