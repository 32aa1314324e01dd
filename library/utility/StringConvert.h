#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace VRAXLibV3::utility {

// Wide strings are UTF-32 on Linux. The file system takes bytes, usually UTF-8; container text
// and hashed passwords are UTF-16LE.
//
// Host bytes: a path from the host reaches the file system with exactly its bytes. FromUtf8
// maps every byte that is not part of valid UTF-8 to its own code point U+DC80..U+DCFF (the
// "surrogate escape" scheme), and ToUtf8 writes such a code point back as that one byte, so
// bytes -> wide -> bytes is the identity for any byte string.
//
// Windows names may hold UTF-16 surrogates that are not part of a pair. They are kept as
// their own unit value in wide strings and written to UTF-8 as the three bytes the UTF-8
// pattern gives that value (ED A0 80..ED BF BF, the "WTF-8" form), which no valid UTF-8 text
// contains. Units U+DC80..U+DCFF would read as escaped host bytes, so a name's lone unit in that
// range is held as kLoneUnitBase + unit instead (beyond Unicode, never a host byte): two names
// that differ in such a unit never become one file name, and FromUtf8 reads the WTF-8 bytes back
// to the same value. Code points beyond these are written as U+FFFD.
inline constexpr std::uint32_t kLoneUnitBase = 0x110000;

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

// UTF-16LE code units as bytes, surrogate pairs for characters outside the BMP; lone units
// (in either form above) as themselves.
std::vector<std::uint8_t> ToUtf16LE(const std::wstring& text);
std::wstring FromUtf16LE(const std::uint8_t* data, std::size_t size);

// A host byte that is not UTF-8, as FromUtf8 holds it; its byte value.
bool IsEscapedByte(wchar_t c);
std::uint8_t EscapedByteOf(wchar_t c);
// A UTF-16 surrogate unit without its partner, in either form; its unit value.
bool IsLoneUnit(wchar_t c);
std::uint32_t LoneUnitOf(wchar_t c);

// Text for people: escaped host bytes as "\xff", lone units as "\udc80", nothing else changed.
// Paths are shown through this, never as U+FFFD.
std::wstring ForDisplay(const std::wstring& text);

} // namespace VRAXLibV3::utility
