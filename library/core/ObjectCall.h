#pragma once
#include <cstdint>

#include "library/interface/CErrorImpl.h"
#include "library/interface/ExceptionStatus.h"
#include "library/interface/IObjectHaveLastError.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAXLibV3::VRAX {

// Runs one operation of an interface-layer object the way the library's interface does:
// success clears the object's last error and gives VRAXV3_OK; an exception is converted to a
// status, stored as the object's last error and returned. `noAnswer` names the one failure
// that means the answer no (VRAXV3_FALSE); VRAXV3_OK when there is none. Nothing is thrown.
template <class F>
std::uint32_t CallObject(IObjectHaveLastError* object, F&& operation,
                         std::uint32_t noAnswer = VRAXV3_OK) {
    if (object == nullptr) {
        return VRAXV3_E_INVALID_ARG;
    }
    try {
        operation();
        object->ClearLastError();
        return VRAXV3_OK;
    } catch (...) {
        const auto status = Exception::ConvertCurrentException();
        object->SetLastError(NewError(status));
        if (noAnswer != VRAXV3_OK && status.status == noAnswer) {
            return VRAXV3_FALSE;
        }
        return status.status;
    }
}

} // namespace VRAXLibV3::VRAX
