#pragma once
#include <cstdint>

#include "library/container/format/OVFileError.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/IException.h"

namespace VRAXLibV3::OVFile {

// A container-format failure: cancel, internal or format (OVFILE_E_*).
class CException final : public Exception::IException,
                         public utility::CObjectImpl<CException>,
                         public utility::CNamedObjectImpl {
public:
    static constexpr const char* NAME = "\"{BB497F7D-4294-4C25-BAE4-9D34B01CFA8F}\"";

    explicit CException(std::uint32_t code) : m_code(code) {}
    VRAX_IMPLEMENT_REFCOUNT(CException)
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override { return utility::IsSameName(identity, NAME); }

    std::uint32_t GetCode() const { return m_code; }

private:
    std::uint32_t m_code;
};

[[noreturn]] void ThrowException(std::uint32_t code);

} // namespace VRAXLibV3::OVFile
