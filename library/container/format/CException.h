#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "library/container/format/OVFileError.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/IException.h"

namespace VRAXLibV3::OVFile {

// A container-format failure: cancel, internal or format (OVFILE_E_*), with an optional
// detail for the message (the item a format failure is about).
class CException final : public Exception::IException,
                         public utility::CObjectImpl<CException>,
                         public utility::CNamedObjectImpl {
public:
    static constexpr const char* NAME = "\"{BB497F7D-4294-4C25-BAE4-9D34B01CFA8F}\"";

    explicit CException(std::uint32_t code, std::wstring detail = {})
        : m_code(code), m_detail(std::move(detail)) {}
    VRAX_IMPLEMENT_REFCOUNT(CException)
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override { return utility::IsSameName(identity, NAME); }

    std::uint32_t GetCode() const { return m_code; }
    const std::wstring& GetDetail() const { return m_detail; }

private:
    std::uint32_t m_code;
    std::wstring m_detail;
};

[[noreturn]] void ThrowException(std::uint32_t code);
[[noreturn]] void ThrowException(std::uint32_t code, const std::wstring& detail);

} // namespace VRAXLibV3::OVFile
