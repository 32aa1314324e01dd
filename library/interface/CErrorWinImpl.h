#pragma once
#include <cstdint>
#include <string>

#include "library/interface/CErrorImpl.h"

namespace VRAXLibV3::VRAX {

// A system failure: the error also carries the errno value.
class CErrorWinImpl final : public CErrorImpl {
public:
    static constexpr const char* NAME = "\"{64BCBA4B-B3EA-4E6B-9D0E-32F1A243A46F}\"";

    CErrorWinImpl(std::uint32_t code, std::uint32_t systemCode, std::wstring message)
        : CErrorImpl(code, std::move(message)), m_systemCode(systemCode) {}
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override;

    std::uint32_t GetSystemCode() const override { return m_systemCode; }

private:
    std::uint32_t m_systemCode;
};

} // namespace VRAXLibV3::VRAX
