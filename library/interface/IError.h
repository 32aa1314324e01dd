#pragma once
#include <cstdint>
#include <string>

#include "library/interface/IObject.h"

namespace VRAXLibV3::VRAX {

// The detailed error of a failed interface call.
class IError : public IObject {
public:
    // The _VRAXV3_ERROR status value.
    virtual std::uint32_t GetCode() const = 0;
    // Usually the path involved; may be empty.
    virtual const std::wstring& GetMessage() const = 0;
    // The errno value of a VRAXV3_E_WIN32 failure; 0 for every other error.
    virtual std::uint32_t GetSystemCode() const = 0;
};

} // namespace VRAXLibV3::VRAX
