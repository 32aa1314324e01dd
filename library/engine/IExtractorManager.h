#pragma once
#include <cstdint>

#include "library/engine/ExtractorProtocol.h"
#include "library/engine/IExtractorStatus.h"
#include "library/engine/IExtractorUpdateStatus.h"
#include "library/interface/IObjectHaveLastError.h"

namespace VRAXLibV3::VRAX {

// Watches and steers a running extraction from another thread.
class IExtractorManager : public IObjectHaveLastError {
public:
    static constexpr const char* NAME = "\"{E8337F60-DDBD-4C7D-AE3F-CEB2B8E8716D}\"";

    // A new snapshot with one reference.
    virtual IExtractorStatus* GetStatus() = 0;
    // A copy of the pending question with one reference; none pending: VRAXV3_E_FAIL.
    virtual IExtractorUpdateStatus* GetUpdateStatus() = 0;
    virtual void SetResponse(_VRAXV3_EXTRACTOR_UPDATE_RESPONSE response) = 0;
    // The extraction stops at its next event with VRAXV3_E_CANCEL, removing the file it was
    // writing; never undone. Async-signal-safe: a front end's signal handler may call it.
    virtual void Cancel() = 0;
};

} // namespace VRAXLibV3::VRAX
