#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/file/IFile.h"
#include "library/utility/IObject.h"

namespace VRAXLibV3::OVFile {

// A source of bytes with exact reads: a read that cannot deliver every requested byte throws
// OVFILE_E_FORMAT. Multi-byte values are little-endian.
class IReader : public utility::IObject {
public:
    virtual void Read(void* buffer, std::uint32_t size) = 0;

    void ReadWord(std::uint16_t& value) { value = static_cast<std::uint16_t>(ReadLE(2)); }
    void ReadDword(std::uint32_t& value) { value = static_cast<std::uint32_t>(ReadLE(4)); }
    void ReadQword(std::uint64_t& value) { value = ReadLE(8); }
    void ReadWord(std::int16_t& value) { value = static_cast<std::int16_t>(ReadLE(2)); }
    void ReadDword(std::int32_t& value) { value = static_cast<std::int32_t>(ReadLE(4)); }
    void ReadQword(std::int64_t& value) { value = static_cast<std::int64_t>(ReadLE(8)); }

private:
    std::uint64_t ReadLE(std::uint32_t size) {
        std::uint8_t bytes[8];
        Read(bytes, size);
        std::uint64_t value = 0;
        for (std::uint32_t i = size; i-- > 0;) {
            value = (value << 8) | bytes[i];
        }
        return value;
    }
};

// Reads from a memory block the caller keeps alive; position starts at its beginning.
class IBufferReader : public IReader {
public:
    virtual void Init(const void* data, std::size_t size) = 0;
    // All unread bytes; moves to the end.
    virtual void ReadRest(std::vector<std::uint8_t>& out) = 0;
    virtual std::size_t GetRemaining() const = 0;
    virtual bool IsEnd() const = 0;
    // The next size bytes in place (no copy); moves past them. Throws OVFILE_E_FORMAT like Read.
    virtual const std::uint8_t* Consume(std::size_t size) = 0;
    // Bytes consumed since Init.
    virtual std::size_t Tell() const = 0;
};

// A file opened for reading. Positions are 64-bit.
class IFileReader : public IReader {
public:
    virtual void Open(const std::wstring& path) = 0;
    virtual void Close() = 0;
    // method: FILE_SEEK_BEGIN, FILE_SEEK_CURRENT or FILE_SEEK_END; returns the new position.
    virtual std::uint64_t Seek(std::int64_t position, std::uint32_t method) = 0;
    virtual void Rewind() = 0;
    virtual std::wstring GetPath() const = 0;
    virtual std::uint64_t GetSize() = 0;
    virtual std::uint64_t Tell() = 0;

    // Bytes between the position and the end; what any length field must fit in.
    std::uint64_t GetRemaining() {
        const std::uint64_t size = GetSize();
        const std::uint64_t at = Tell();
        return at < size ? size - at : 0;
    }
};

class IReaderCreator : public utility::IObject {
public:
    virtual IFileReader* CreateFileReader() = 0;
    virtual IBufferReader* CreateBufferReader() = 0;
};

} // namespace VRAXLibV3::OVFile
