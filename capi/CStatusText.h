#pragma once
#include <cstdint>
#include <string>

#include "library/interface/ExceptionStatus.h"

namespace VRAX::Capi {

// A failure as the C interface reports it: its TIVORN_E_... status, errno for a system
// failure, and the message from the programs' message table in the current language.
struct CStatusText {
    int status = 0;
    int systemCode = 0;
    std::string message; // UTF-8

    // The failure an engine status (with its errno and text, usually a path) stands for.
    static CStatusText FromEngine(const VRAXLibV3::Exception::CExceptionStatus& engine);
    // A failure of the interface's own checks: TIVORN_E_INVALID_ARG or TIVORN_E_STATE.
    static CStatusText Usage(int status, const char* what);
};

// Thrown inside the interface by its own checks; the boundary turns it into the status.
struct CUsageError {
    int status;
    const char* what;
};

} // namespace VRAX::Capi
