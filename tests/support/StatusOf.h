#pragma once
#include "library/interface/ExceptionStatus.h"
#include "library/utility/VRAXV3Error.h"

namespace tivorn::test {

// The status an operation's exception converts to at the library's interface; VRAXV3_OK when
// it does not throw.
template <class F> VRAXLibV3::Exception::CExceptionStatus StatusOf(F&& f) {
    try {
        f();
    } catch (...) {
        return VRAXLibV3::Exception::ConvertCurrentException();
    }
    return {VRAXV3_OK, 0, {}};
}

} // namespace tivorn::test
