#pragma once
#include <utility>

#include "app/stl/CoreHolder.h"
#include "app/stl/WrapperOperations.h"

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

    VRAX::IObject* m_handle = nullptr;
};

} // namespace VRAXLibV3::STL
