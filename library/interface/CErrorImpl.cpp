#include "library/interface/CErrorImpl.h"

#include <new>

#include "library/interface/CErrorWinImpl.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAXLibV3::VRAX {

bool CErrorImpl::IsName(const char* identity) const {
    return utility::IsSameName(identity, NAME) || utility::IsSameName(identity, IObject::NAME);
}

bool CErrorWinImpl::IsName(const char* identity) const {
    return utility::IsSameName(identity, NAME) || CErrorImpl::IsName(identity);
}

IError* NewError(const Exception::CExceptionStatus& status) {
    IError* error = nullptr;
    if (status.status == VRAXV3_E_WIN32) {
        error = new (std::nothrow) CErrorWinImpl(status.status, status.systemCode, status.message);
    } else {
        error = new (std::nothrow) CErrorImpl(status.status, status.message);
    }
    if (error != nullptr) {
        error->AddRef();
    }
    return error;
}

} // namespace VRAXLibV3::VRAX
