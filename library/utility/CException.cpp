#include "library/utility/CException.h"

#include "library/utility/CreateObject.h"

namespace VRAXLibV3::VRAX {

void ThrowException(std::uint32_t code, const std::wstring& message) {
    utility::ThrowObject<CException>(code, message);
}

} // namespace VRAXLibV3::VRAX
