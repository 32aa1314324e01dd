#pragma once
#include <cstddef>
#include <string>

#include "app/utility/ObjectModel.h"

namespace IO::File {

// Mode word of Open. Sharing bits are accepted and ignored: on Linux the launch lock is what
// keeps two copies of the program off the same files.
enum _FILEMODE : unsigned int {
    FILE_MODE_READ = 0x0000,
    FILE_MODE_WRITE = 0x0001,
    FILE_MODE_READ_WRITE = 0x0002,
    FILE_SHARE_DENY_WRITE = 0x0020,
    FILE_MODE_CREATE = 0x1000,
    FILE_MODE_NO_TRUNCATE = 0x2000,
    FILE_MODE_CREATE_NEW = 0x10000, // with FILE_MODE_CREATE: fail when the file exists
};

// One open file. Every failure throws CFileException with its cause and the path.
class CPosixFile : private utility::noncopyable {
public:
    CPosixFile() = default;
    ~CPosixFile();

    void Open(const std::wstring& path, unsigned int mode);
    // Up to length bytes; 0 at the end of the file.
    std::size_t Read(void* buffer, std::size_t length);
    // All length bytes, or a throw.
    void Write(const void* buffer, std::size_t length);
    // Pushes the content to the device.
    void Flush();
    void Close();
    // Closes without reporting anything (for clean-up paths).
    void Abort() noexcept;

    bool IsOpen() const { return m_fd >= 0; }
    // The open file's descriptor (-1 when closed), for locks and the like.
    int GetDescriptor() const { return m_fd; }
    const std::wstring& GetPath() const { return m_path; }

private:
    [[noreturn]] void Fail(int error) const;

    int m_fd = -1;
    std::wstring m_path;
};

} // namespace IO::File
