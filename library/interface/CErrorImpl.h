#pragma once
#include <cstdint>
#include <string>

#include "library/interface/ExceptionStatus.h"
#include "library/interface/IError.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::VRAX {

class CErrorImpl : public IError,
                   public utility::CObjectImpl<CErrorImpl>,
                   public utility::CNamedObjectImpl {
public:
    static constexpr const char* NAME = "\"{599BEEAF-3D18-443E-8F64-BE56EFD2857A}\"";

    CErrorImpl(std::uint32_t code, std::wstring message)
        : m_code(code), m_message(std::move(message)) {}
    VRAX_IMPLEMENT_REFCOUNT(CErrorImpl)
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override;

    std::uint32_t GetCode() const override { return m_code; }
    const std::wstring& GetMessage() const override { return m_message; }
    std::uint32_t GetSystemCode() const override { return 0; }

private:
    std::uint32_t m_code;
    std::wstring m_message;
};

// The error object for a converted exception, holding one reference; a CErrorWinImpl for a
// system failure. Null only when memory runs out.
IError* NewError(const Exception::CExceptionStatus& status);

} // namespace VRAXLibV3::VRAX
