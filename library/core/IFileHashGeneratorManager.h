#pragma once
#include "library/core/IFileHashGeneratorStatus.h"
#include "library/interface/IObjectHaveLastError.h"

namespace VRAXLibV3::VRAX {

// Watches one generator's runs: status snapshots and cancellation, callable from any thread
// while the run goes on.
class IFileHashGeneratorManager : public IObjectHaveLastError {
public:
    // A new snapshot of the live status (one reference, owned by the caller).
    virtual IFileHashGeneratorStatus* GetStatus() = 0;
    // Makes the run stop at its next event; it stays set for the manager's life.
    virtual void Cancel() = 0;
};

} // namespace VRAXLibV3::VRAX
