#include "app/stl/CError.h"

namespace VRAXLibV3::STL {

std::uint32_t CError::GetCode() const {
    std::uint32_t code = 0;
    Check(Core().ErrorGetCode(m_handle, &code));
    return code;
}

std::wstring CError::GetMessage() const {
    return ReadSized<std::wstring>(
        [this](wchar_t* buffer, std::uint32_t capacity, std::uint32_t* required) {
            return Core().ErrorGetMessage(m_handle, buffer, capacity, required);
        });
}

std::uint32_t CErrorWin::GetWin32Code() const {
    std::uint32_t code = 0;
    Check(Core().ErrorGetWin32Code(m_handle, &code));
    return code;
}

CErrorWin CObjectHaveLastErrorImpl::GetLastError() const {
    VRAX::IObject* error = nullptr;
    const std::uint32_t status = RequireCore().GetLastError(LastErrorHandle(), &error);
    if (status != VRAXV3_FALSE) {
        Check(status);
    }
    return CErrorWin(error);
}

} // namespace VRAXLibV3::STL
