#pragma once
#include <string>
#include <utility>
#include <vector>

#include "app/stl/CoreHolder.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAXLibV3::STL {

// Owns one library handle and releases it through the core.
class CHandle {
public:
    CHandle() = default;
    explicit CHandle(VRAX::IObject* handle) : m_handle(handle) {}
    ~CHandle() { Reset(); }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    CHandle(CHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    CHandle& operator=(CHandle&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.m_handle, nullptr));
        }
        return *this;
    }

    VRAX::IObject* Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // Releases the held handle and takes over another. A release that fails is not reported:
    // it would come from a destructor.
    void Reset(VRAX::IObject* handle = nullptr) {
        VRAX::IObject* old = std::exchange(m_handle, handle);
        if (old != nullptr && GetCore() != nullptr) {
            GetCore()->ReleaseObject(old);
        }
    }

protected:
    static VRAX::ICore& Core() { return RequireCore(); }

    // Runs the two-call size protocol of a string output.
    template <class F> static std::wstring ReadString(F&& call) {
        std::uint32_t required = 0;
        std::uint32_t status = call(nullptr, 0, &required);
        if (status != VRAXV3_E_BUFFER_SIZE) {
            Check(status);
            return {};
        }
        std::wstring text(required, L'\0');
        Check(call(text.data(), required, &required));
        text.resize(required > 0 ? required - 1 : 0);
        return text;
    }

    VRAX::IObject* m_handle = nullptr;
};

} // namespace VRAXLibV3::STL
