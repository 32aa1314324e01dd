#pragma once
#include "library/utility/TSecureAllocator.h"

// The application's names for the library's wiping containers.
namespace secure::STL {

using VRAXLibV3::utility::CHeapMemory;
template <class T, class TMemory = CHeapMemory>
using allocator = VRAXLibV3::utility::TSecureAllocator<T, TMemory>;
template <class T> using vector = VRAXLibV3::utility::TSecureVector<T>;
using bytes = VRAXLibV3::utility::CSecureBytes;
template <class TChar, class TMemory = CHeapMemory>
using basic_string = VRAXLibV3::utility::TSecureString<TChar, TMemory>;
using wstring = basic_string<wchar_t>;
using string = basic_string<char>;

} // namespace secure::STL
