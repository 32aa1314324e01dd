#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace VRAXLibV3::OVFile {

// The most bytes one name may have on Linux's file systems. Windows counts 255 UTF-16 units
// instead, so a name of 86 or more Japanese characters fits there and not here.
constexpr std::size_t OVFILE_HOST_NAME_MAX = 255;

// name as the host writes it (utility::ToUtf8) cut to at most OVFILE_HOST_NAME_MAX bytes: the
// start of the name in whole characters, then "~" and number, then the extension (the last
// ".", not the first character, and what follows, when that is at most 32 bytes), as in
// "長い名前~1.txt". The number keeps two shortened names of one folder apart.
std::wstring ShortenedName(const std::wstring& name, std::uint64_t number);

// Whether name as the host writes it is longer than OVFILE_HOST_NAME_MAX bytes.
bool IsTooLongForHost(const std::wstring& name);

} // namespace VRAXLibV3::OVFile
