#pragma once
#include <cstdint>
#include <string>

#include "library/interface/IObjectHaveLastError.h"

namespace VRAXLibV3::VRAX {

// States of a key-file hashing run.
enum : std::uint32_t {
    FILEHASH_STATE_NONE = 0,
    FILEHASH_STATE_STARTED = 1, // path cleared, sizes 0
    FILEHASH_STATE_OPENED = 2,  // path and file size set
    FILEHASH_STATE_FINISHED = 0x10000,
    FILEHASH_STATE_FAILED = 0x10001, // finished with an error or cancelled
};

// A snapshot of a run's progress.
class IFileHashGeneratorStatus : public IObjectHaveLastError {
public:
    virtual std::uint32_t GetState() const = 0;
    virtual std::wstring GetPath() const = 0;
    virtual std::uint64_t GetFileSize() const = 0;
    virtual std::uint64_t GetHashedSize() const = 0;
};

} // namespace VRAXLibV3::VRAX
