#pragma once
#include <cstdint>
#include <string>

#include "library/utility/IObject.h"

namespace VRAXLibV3 {

// Open flags: access, share and disposition bits (share bits have no effect on Linux). Files are
// only read here: an existing file, opened for reading.
enum : std::uint32_t {
    FILE_OPEN_READ = 0x01,
    FILE_OPEN_SHARE_DELETE = 0x10,
    FILE_OPEN_SHARE_READ = 0x20,
    FILE_OPEN_SHARE_WRITE = 0x40,
    FILE_OPEN_EXISTING = 0x100,      // open an existing file only
    FILE_OPEN_DISPOSITION = 0x300,   // the disposition bits; FILE_OPEN_EXISTING is the only one
    FILE_OPEN_READ_EXISTING = 0x121, // every read of a container or key file
};

// Seek methods; any other value is taken as FILE_SEEK_BEGIN.
enum : std::uint32_t {
    FILE_SEEK_BEGIN = 1,
    FILE_SEEK_CURRENT = 2,
    FILE_SEEK_END = 3,
};

enum : std::uint32_t { FILE_HANDLE_KIND_NATIVE = 4 };

// One open file. Every failure throws the system error with the file's path.
class IFile : public utility::IObject {
public:
    virtual int Open(const std::wstring& path, std::uint32_t flags) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Reads up to size bytes; fewer only at the end of the file.
    virtual std::uint32_t Read(void* buffer, std::uint32_t size) = 0;
    virtual std::int64_t Seek(std::int64_t offset, std::uint32_t method) = 0;
    virtual void Rewind() = 0;
    virtual std::int64_t GetSize() = 0;
    virtual std::int64_t Tell() = 0;
    virtual std::wstring GetPath() const = 0;
    // The native descriptor. A regular file's position is kept by the object (reads are
    // positional), not by the descriptor.
    virtual void GetHandle(int* handle, std::uint32_t kind) const = 0;
};

class IFileCreator : public utility::IObject {
public:
    virtual IFile* CreateFile() = 0;
};

} // namespace VRAXLibV3
