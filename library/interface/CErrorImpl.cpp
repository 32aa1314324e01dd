#include "library/interface/CErrorImpl.h"

#include "library/interface/CErrorWinImpl.h"
#include "library/utility/CreateObject.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAXLibV3::VRAX {

bool CErrorImpl::IsName(const char* identity) const {
    return utility::IsSameName(identity, NAME) || utility::IsSameName(identity, IObject::NAME);
}

bool CErrorWinImpl::IsName(const char* identity) const {
    return utility::IsSameName(identity, NAME) || CErrorImpl::IsName(identity);
}

IError* NewError(const Exception::CExceptionStatus& status) {
    if (status.status == VRAXV3_E_WIN32) {
        return utility::CreateObject<CErrorWinImpl>(status.status, status.systemCode,
                                                    status.message);
    }
    return utility::CreateObject<CErrorImpl>(status.status, status.message);
}

} // namespace VRAXLibV3::VRAX
