/*
 * Out-of-line throwers that raise a CException with a container error code and, in the second
 * form, a detail string.
 */
#include "library/container/format/CException.h"

#include "library/utility/CreateObject.h"

namespace VRAXLibV3::OVFile {

void ThrowException(std::uint32_t code) {
    utility::ThrowObject<CException>(code);
}

void ThrowException(std::uint32_t code, const std::wstring& detail) {
    utility::ThrowObject<CException>(code, detail);
}

} // namespace VRAXLibV3::OVFile
