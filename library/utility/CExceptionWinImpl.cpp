#include "library/utility/CExceptionWinImpl.h"

#include <cerrno>

#include "library/utility/CreateObject.h"

namespace VRAXLibV3::Exception {

bool CExceptionWinImpl::IsName(const char* identity) const {
    return utility::IsSameName(identity, NAME);
}

void ThrowLastError(const std::wstring& message) {
    ThrowWin32(static_cast<std::uint32_t>(errno), message);
}

void ThrowWin32(std::uint32_t code, const std::wstring& message) {
    utility::ThrowObject<CExceptionWinImpl>(code, message);
}

} // namespace VRAXLibV3::Exception
