#pragma once
#include "library/interface/IError.h"
#include "library/interface/IObject.h"

namespace VRAXLibV3::VRAX {

// An interface-layer object that keeps the error of its last failed operation.
class IObjectHaveLastError : public IObject {
public:
    // Takes over the caller's reference to error (may be null), releasing the previous one.
    virtual void SetLastError(IError* error) = 0;
    virtual void ClearLastError() = 0;
    // A new reference for the caller, or null when there is no error.
    virtual IError* GetLastError() const = 0;
};

} // namespace VRAXLibV3::VRAX
