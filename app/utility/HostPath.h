#pragma once
#include <optional>
#include <string>
#include <system_error>

namespace VRAX::PortableTivorn {

// Host paths are bytes, used as the user gave them. A relative path is made absolute by
// putting the current folder in front of it, nothing more: ".." after a symbolic link names the
// link target's parent for the kernel, so no ".." is ever resolved by its text. Only what means
// the same to the kernel is tidied: repeated slashes, "." parts and a trailing slash (which stat
// has already seen). Empty on failure, with the reason in error.
std::string MakeAbsoluteHostPath(const std::string& given, std::error_code& error);

// The same for a path held as a wide string (host bytes escaped as StringConvert holds them),
// after checking that it names something; errno on failure.
std::optional<std::wstring> ResolveHostPath(const std::wstring& value, int& error);

} // namespace VRAX::PortableTivorn
