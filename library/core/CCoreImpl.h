#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "library/core/ICore.h"
#include "library/interface/ExceptionStatus.h"
#include "library/interface/IError.h"
#include "library/interface/IObjectHaveLastError.h"
#include "library/utility/CException.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAXLibV3::VRAX {

class IArchiveFile;

class CCoreImpl final : public ICore, public utility::CObjectImpl<CCoreImpl> {
public:
    static constexpr std::uint32_t LIBRARY_VERSION = 300;

    VRAX_IMPLEMENT_REFCOUNT(CCoreImpl)

    std::uint32_t Initialize() override;
    std::uint32_t Uninitialize() override;
    std::uint32_t GetLibraryVersion() override { return LIBRARY_VERSION; }
    std::uint32_t CheckArchiveFile(const wchar_t* path) override;
    std::uint32_t ReleaseObject(VRAX::IObject* handle) override;

#define VRAX_CORE_OP(Kind, Name, Shape, Type, Inputs, ...)                                         \
    std::uint32_t Name VRAX_CORE_PARAMS(Shape, Type, Inputs) override;
#include "library/core/CoreOperations.def"

    std::uint32_t GetLastError(VRAX::IObject* handle, VRAX::IObject** error) override;
    std::uint32_t ErrorGetMessage(VRAX::IObject* error, wchar_t* buffer, std::uint32_t capacity,
                                  std::uint32_t* required) override;
    std::uint32_t ErrorGetCode(VRAX::IObject* error, std::uint32_t* code) override;
    std::uint32_t ErrorGetWin32Code(VRAX::IObject* error, std::uint32_t* code) override;

    // The calling convention of every operation on an object answering `identity`: checks the
    // handle, runs operation(T*), keeps the error on the core and the object. `noAnswer` is
    // the one failure that reads as VRAXV3_FALSE.
    template <class T, class F>
    std::uint32_t CallOn(VRAX::IObject* handle, const char* identity, F&& operation,
                         std::uint32_t noAnswer = VRAXV3_OK);
    // The same for operations of the core itself (no object).
    template <class F> std::uint32_t CallCore(F&& operation);

private:
    std::uint32_t Fail(IObjectHaveLastError* object, const Exception::CExceptionStatus& status,
                       std::uint32_t noAnswer);

    utility::CObjectRelease<IError*> m_lastError;
    bool m_initialized = false;
};

// Output helpers shared by the operations: throw VRAX::CException on a missing or short buffer.
void CopyOut(const std::wstring& text, wchar_t* buffer, std::uint32_t capacity,
             std::uint32_t* required);
template <class T>
void CopyOut(const std::vector<T>& values, T* buffer, std::uint32_t capacity,
             std::uint32_t* required) {
    const auto size = static_cast<std::uint32_t>(values.size());
    if (required != nullptr) {
        *required = size;
    }
    if (buffer == nullptr || capacity < size) {
        ThrowException(required != nullptr ? VRAXV3_E_BUFFER_SIZE : VRAXV3_E_INVALID_ARG);
    }
    std::copy(values.begin(), values.end(), buffer);
}

template <class T, class F>
std::uint32_t CCoreImpl::CallOn(VRAX::IObject* handle, const char* identity, F&& operation,
                                std::uint32_t noAnswer) {
    if (handle == nullptr || !handle->IsName(identity)) {
        return Fail(nullptr, {VRAXV3_E_INVALID_ARG, 0, {}}, VRAXV3_OK);
    }
    // Every object behind an identity this core checks for keeps a last error.
    auto* object = static_cast<T*>(handle);
    try {
        operation(object);
    } catch (...) {
        return Fail(object, Exception::ConvertCurrentException(), noAnswer);
    }
    m_lastError.Reset();
    object->ClearLastError();
    return VRAXV3_OK;
}

template <class F> std::uint32_t CCoreImpl::CallCore(F&& operation) {
    try {
        operation();
    } catch (...) {
        return Fail(nullptr, Exception::ConvertCurrentException(), VRAXV3_OK);
    }
    m_lastError.Reset();
    return VRAXV3_OK;
}

} // namespace VRAXLibV3::VRAX
