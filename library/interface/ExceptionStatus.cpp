#include "library/interface/ExceptionStatus.h"

#include <exception>

#include "library/container/format/CException.h"
#include "library/utility/CException.h"
#include "library/utility/CExceptionWinImpl.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAXLibV3::Exception {

CExceptionStatus ConvertException(const IException* e) {
    CExceptionStatus result;
    if (e == nullptr) {
        return result;
    }
    if (e->IsName(CExceptionWinImpl::NAME)) {
        auto* w = static_cast<const CExceptionWinImpl*>(e);
        result.status = VRAXV3_E_WIN32;
        result.systemCode = w->GetCode();
        result.message = w->GetMessage();
    } else if (e->IsName(OVFile::CException::NAME)) {
        auto* o = static_cast<const OVFile::CException*>(e);
        result.message = o->GetDetail();
        switch (o->GetCode()) {
        case OVFile::OVFILE_E_CANCEL:
            result.status = VRAXV3_E_CANCEL;
            break;
        case OVFile::OVFILE_E_FORMAT:
            result.status = VRAXV3_E_BROKEN_FILE;
            break;
        default:
            result.status = VRAXV3_E_FAIL;
            break;
        }
    } else if (e->IsName(VRAX::CException::NAME)) {
        auto* v = static_cast<const VRAX::CException*>(e);
        result.status = v->GetCode();
        result.message = v->GetMessage();
    }
    return result;
}

CExceptionStatus ConvertCurrentException() {
    try {
        throw;
    } catch (IException* e) {
        utility::CObjectRelease<IException*> hold(e);
        return ConvertException(e);
    } catch (...) {
        return CExceptionStatus{};
    }
}

} // namespace VRAXLibV3::Exception
