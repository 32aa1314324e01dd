#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/core/IFileHashGeneratorManager.h"
#include "library/interface/IObjectHaveLastError.h"

namespace VRAXLibV3::VRAX {

// Event codes given to the application's callback.
enum : std::uint32_t {
    FILEHASH_EVENT_START = 1, // sender: the manager, as a VRAX::IObject*
    FILEHASH_EVENT_OPEN = 2,
    FILEHASH_EVENT_READ = 3,
    FILEHASH_EVENT_END = 255, // with or without error
};

// The application's event function: its user value, the event code and the sender (null for
// all but the start event). It runs on the thread that called Generate.
using FileHashGeneratorCallback = void (*)(std::uint32_t userValue, std::uint32_t eventCode,
                                           void* sender);

// Computes the key-file hash H of one file with progress events.
class IFileHashGenerator : public IObjectHaveLastError {
public:
    // Hashes the file on the calling thread. A missing or unreadable file: VRAXV3_E_WIN32;
    // an empty file: VRAXV3_E_INVALID_ARG; cancelled: VRAXV3_E_CANCEL.
    virtual void Generate() = 0;
    // The 16-byte hash of the last successful run; VRAXV3_E_FAIL when there is none.
    virtual void GetHash(std::vector<std::uint8_t>& hash) = 0;
    // The same as upper-case hexadecimal digits.
    virtual void GetHashText(std::wstring& text) = 0;
    // Null: VRAXV3_E_INVALID_ARG.
    virtual void SetFilePath(const wchar_t* path) = 0;
    virtual void ClearFilePath() = 0;
    virtual void SetCallback(FileHashGeneratorCallback callback) = 0;
    virtual void ClearCallback() = 0;
    virtual void SetCallbackData(std::uint32_t userValue) = 0;
    virtual void ClearCallbackData() = 0;
    // The generator's manager with a new reference for the caller.
    virtual IFileHashGeneratorManager* GetManager() const = 0;
};

class IFileHashGeneratorCreator : public utility::IObject {
public:
    virtual IFileHashGenerator* CreateFileHashGenerator() = 0;
    virtual IFileHashGeneratorManager* CreateFileHashGeneratorManager() = 0;
};

} // namespace VRAXLibV3::VRAX
