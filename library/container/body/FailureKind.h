#pragma once
#include "library/container/format/CException.h"
#include "library/container/format/OVFileError.h"
#include "library/utility/CExceptionWinImpl.h"

namespace VRAXLibV3::OVFile {

// True when the exception being handled is a container-format failure (damaged data). Call only
// inside a catch block.
inline bool IsFormatFailure() {
    try {
        throw;
    } catch (Exception::IException* e) {
        const bool format = e != nullptr && e->IsName(CException::NAME) &&
                            static_cast<CException*>(e)->GetCode() == OVFILE_E_FORMAT;
        return format;
    } catch (...) {
        return false;
    }
}

// The errno of the system failure being handled, or 0 for any other exception. Call only
// inside a catch block.
inline int SystemFailure() {
    try {
        throw;
    } catch (Exception::IException* e) {
        if (e != nullptr && e->IsName(Exception::CExceptionWinImpl::NAME)) {
            return static_cast<int>(static_cast<Exception::CExceptionWinImpl*>(e)->GetCode());
        }
        return 0;
    } catch (...) {
        return 0;
    }
}

} // namespace VRAXLibV3::OVFile
