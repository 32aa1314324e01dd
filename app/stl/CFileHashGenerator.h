#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/stl/CError.h"
#include "app/stl/WrapperOperations.h"
#include "library/core/IFileHashGenerator.h"

namespace VRAXLibV3::STL {

// A snapshot of the key file's hashing: its state, the key file's size and how much of it was
// hashed when the snapshot was taken.
class CFileHashGeneratorStatus : public CHandle, public CObjectHaveLastErrorImpl {
public:
    using CHandle::CHandle;
#define VRAX_CORE_FILE_HASH_GENERATOR_STATUS(...) VRAX_STL_DECLARE(, __VA_ARGS__)
#include "library/core/CoreOperations.def"

protected:
    VRAX::IObject* LastErrorHandle() const override {
        return m_handle;
    }
};

// Reached through the sender of the start event; the generator owns it.
class CFileHashGeneratorManager : public CObjectHaveLastErrorImpl {
public:
    explicit CFileHashGeneratorManager(void* sender = nullptr)
        : m_handle(static_cast<VRAX::IObject*>(sender)) {}
    explicit operator bool() const { return m_handle != nullptr; }
#define VRAX_CORE_FILE_HASH_GENERATOR_MANAGER(...) VRAX_STL_DECLARE(const, __VA_ARGS__)
#include "library/core/CoreOperations.def"

protected:
    VRAX::IObject* LastErrorHandle() const override {
        return m_handle;
    }

private:
    VRAX::IObject* m_handle;
};

// Computes the hash of a key file on the calling thread.
class CFileHashGenerator : public CHandle, public CObjectHaveLastErrorImpl {
public:
#define VRAX_CORE_FILE_HASH_GENERATOR(...) VRAX_STL_DECLARE(, __VA_ARGS__)
#include "library/core/CoreOperations.def"

protected:
    VRAX::IObject* LastErrorHandle() const override {
        return m_handle;
    }
};

} // namespace VRAXLibV3::STL
