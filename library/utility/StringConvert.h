#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VRAXLibV3::utility {

// Wide strings are UTF-32 on Linux. The file system takes UTF-8; container text and hashed
// passwords are UTF-16LE.
//
// Windows names may hold UTF-16 surrogates that are not part of a pair. They are kept as
// their own code unit value in wide strings (0xD800..0xDFFF) and written to UTF-8 as the
// three bytes the UTF-8 pattern gives that value (ED A0 80..ED BF BF, the "WTF-8" form), which
// no valid UTF-8 text contains: two names that differ in such a unit never become one file
// name, and FromUtf8 reads the bytes back to the same unit. Any other invalid input is
// replaced with U+FFFD rather than rejected.
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

// UTF-16LE code units as bytes, surrogate pairs for characters outside the BMP.
std::vector<std::uint8_t> ToUtf16LE(const std::wstring& text);
std::wstring FromUtf16LE(const std::uint8_t* data, std::size_t size);

} // namespace VRAXLibV3::utility
