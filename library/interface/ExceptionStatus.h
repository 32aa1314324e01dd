#pragma once
#include <cstdint>
#include <string>

#include "library/utility/IException.h"

namespace VRAXLibV3::Exception {

// What an exception becomes at the library's interface.
struct CExceptionStatus {
    std::uint32_t status = 0x80000001u; // VRAXV3_E_FAIL
    std::uint32_t systemCode = 0;       // errno, for VRAXV3_E_WIN32 only
    std::wstring message;
};

// Converts one exception object (does not release it).
CExceptionStatus ConvertException(const IException* e);

// Converts the exception being handled; call only inside a catch block. Releases a thrown
// IException pointer; anything else (a cipher error value, a standard exception) is
// VRAXV3_E_FAIL.
CExceptionStatus ConvertCurrentException();

} // namespace VRAXLibV3::Exception
