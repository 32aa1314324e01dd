#pragma once
#include "app/stl/CHandle.h"

namespace VRAXLibV3::STL {

// The detailed error of a failed library call.
class CError : public CHandle {
public:
    using CHandle::CHandle;
    std::uint32_t GetCode() const;
    std::wstring GetMessage() const;
};

// The same for a system failure: also carries the errno value.
class CErrorWin : public CError {
public:
    using CError::CError;
    std::uint32_t GetWin32Code() const;
};

// Gives a wrapper the last error of its handle (or of the core for a null handle).
class CObjectHaveLastErrorImpl {
public:
    virtual ~CObjectHaveLastErrorImpl() = default;
    // The last error; an empty CErrorWin when there is none.
    CErrorWin GetLastError() const;

protected:
    virtual VRAX::IObject* LastErrorHandle() const = 0;
};

} // namespace VRAXLibV3::STL
