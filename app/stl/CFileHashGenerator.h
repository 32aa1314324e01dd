#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/stl/CError.h"
#include "library/core/IFileHashGenerator.h"

namespace VRAXLibV3::STL {

class CFileHashGeneratorStatus : public CHandle, public CObjectHaveLastErrorImpl {
public:
    using CHandle::CHandle;
    std::uint32_t GetState() const;
    // The key file's size and how much of it was hashed when the snapshot was taken.
    std::uint64_t GetFileSize() const;
    std::uint64_t GetHashedSize() const;

protected:
    VRAX::IObject* LastErrorHandle() const override { return m_handle; }
};

// Reached through the sender of the start event; the generator owns it.
class CFileHashGeneratorManager : public CObjectHaveLastErrorImpl {
public:
    explicit CFileHashGeneratorManager(void* sender = nullptr)
        : m_handle(static_cast<VRAX::IObject*>(sender)) {}
    explicit operator bool() const { return m_handle != nullptr; }
    CFileHashGeneratorStatus GetStatus() const;
    void Cancel() const;

protected:
    VRAX::IObject* LastErrorHandle() const override { return m_handle; }

private:
    VRAX::IObject* m_handle;
};

// Computes the hash of a key file on the calling thread.
class CFileHashGenerator : public CHandle, public CObjectHaveLastErrorImpl {
public:
    void Create();
    void SetFilePath(const std::wstring& path);
    void SetCallback(VRAX::FileHashGeneratorCallback callback);
    void SetCallbackData(std::uint32_t data);
    void Generate();
    std::vector<std::uint8_t> GetHash() const;

protected:
    VRAX::IObject* LastErrorHandle() const override { return m_handle; }
};

} // namespace VRAXLibV3::STL
