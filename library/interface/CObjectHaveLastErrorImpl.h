#pragma once
#include "library/interface/IObjectHaveLastError.h"
#include "library/utility/CObjectRelease.h"

namespace VRAXLibV3::VRAX {

// Holds the last error of an interface-layer object; the object's interface forwards here
// through VRAX_IMPLEMENT_LASTERROR. Derived classes end their IsName chain with IsBaseName.
class CObjectHaveLastErrorImpl {
public:
    static constexpr const char* NAME = "\"{CF84C9D4-A05D-453B-878B-F50968C622DE}\"";

    virtual ~CObjectHaveLastErrorImpl() = default;

    void SetLastErrorImpl(IError* error) { m_lastError.Reset(error); }
    void ClearLastErrorImpl() { m_lastError.Reset(); }
    IError* GetLastErrorImpl() const { return m_lastError.Copy(); }

    // This class's identity, then that of VRAX::IObject.
    static bool IsBaseName(const char* identity);

protected:
    CObjectHaveLastErrorImpl() = default;
    CObjectHaveLastErrorImpl(const CObjectHaveLastErrorImpl&) = delete;
    CObjectHaveLastErrorImpl& operator=(const CObjectHaveLastErrorImpl&) = delete;

private:
    utility::CObjectRelease<IError*> m_lastError;
};

} // namespace VRAXLibV3::VRAX

// Implements the last-error operations of IObjectHaveLastError by forwarding to the base.
#define VRAX_IMPLEMENT_LASTERROR                                                                   \
    void SetLastError(::VRAXLibV3::VRAX::IError* error) override {                                 \
        ::VRAXLibV3::VRAX::CObjectHaveLastErrorImpl::SetLastErrorImpl(error);                      \
    }                                                                                              \
    void ClearLastError() override {                                                               \
        ::VRAXLibV3::VRAX::CObjectHaveLastErrorImpl::ClearLastErrorImpl();                         \
    }                                                                                              \
    ::VRAXLibV3::VRAX::IError* GetLastError() const override {                                     \
        return ::VRAXLibV3::VRAX::CObjectHaveLastErrorImpl::GetLastErrorImpl();                    \
    }
