#include "app/crypto/CCryptoFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/crypto/CFileException.h"
#include "app/crypto/CMemoryStreamReader.h"
#include "app/crypto/CPosixFile.h"
#include "app/crypto/CipherParameter.h"
#include "app/crypto/RandomBytes.h"
#include "app/crypto/TContainerStreamWriter.h"
#include "library/utility/StringConvert.h"

namespace VRAX::IO {

namespace {

constexpr std::size_t READ_CHUNK = 4096;
constexpr int TEMPORARY_ATTEMPTS = 16;

std::string Native(const std::wstring& path) {
    return VRAXLibV3::utility::ToUtf8(path);
}

// "<folder>/.<name>.<8 random hex digits>" beside the target, so the rename stays on one
// file system and is atomic.
std::wstring TemporaryPath(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'/');
    const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    std::uint8_t random[4];
    Crypto::GenerateRandomBytes(random, sizeof(random));
    wchar_t suffix[9];
    std::swprintf(suffix, 9, L"%02x%02x%02x%02x", random[0], random[1], random[2], random[3]);
    return folder + L"." + name + L"." + suffix;
}

// A save locks its temporary file while it writes it (fcntl, which also reaches a network
// folder's server), so a temporary nobody holds is the leftover of a save that was killed.
bool LockWholeFile(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(fd, F_SETLK, &whole) == 0;
}

bool IsTemporaryName(const char* entry, const std::string& prefix) {
    constexpr std::size_t DIGITS = 8;
    if (std::strlen(entry) != prefix.size() + DIGITS ||
        std::strncmp(entry, prefix.c_str(), prefix.size()) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < prefix.size() + DIGITS; ++i) {
        if (std::strchr("0123456789abcdef", entry[i]) == nullptr) {
            return false;
        }
    }
    return true;
}

// Removes the temporary files of earlier saves of path that were killed before their rename
// (TemporaryPath's names): only regular files of this user that no save holds. Best effort.
void RemoveLeftovers(const std::wstring& path) {
    const std::string native = Native(path);
    const std::size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : native.substr(0, slash + 1);
    const std::string prefix =
        "." + (slash == std::string::npos ? native : native.substr(slash + 1)) + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const int folderFd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTemporaryName(entry->d_name, prefix)) {
            continue;
        }
        const int fd = ::openat(folderFd, entry->d_name,
                                O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
            LockWholeFile(fd) &&
            ::fstatat(folderFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
            ::unlinkat(folderFd, entry->d_name, 0);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

// The platform refuses to overwrite a read-only file; keep that, since a rename would not.
void CheckTargetWritable(const std::wstring& path) {
    const std::string native = Native(path);
    struct stat status {};
    if (::stat(native.c_str(), &status) != 0) {
        return; // no file yet, or a path problem the temporary file will report
    }
    if (S_ISDIR(status.st_mode)) {
        throw ::IO::File::CFileException(::IO::File::FILEEXCEPTION_ACCESS_DENIED, EISDIR, path);
    }
    if (::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        throw ::IO::File::CFileException(::IO::File::CFileException::CauseFromErrno(error), error,
                                         path);
    }
}

// Keeps the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
void CopyMode(const std::wstring& from, const std::wstring& to) {
    struct stat status {};
    if (::stat(Native(from).c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
        (void)::chmod(Native(to).c_str(), status.st_mode & 07777);
    }
}

void SyncFolderOf(const std::wstring& path) {
    const std::size_t slash = path.rfind(L'/');
    const std::string folder =
        slash == std::wstring::npos ? "." : Native(path.substr(0, slash + 1));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd); // best effort: the rename itself has already happened
        ::close(fd);
    }
}

} // namespace

CCryptoFile::CCryptoFile(std::wstring path, int encrypt)
    : CFile(std::move(path)), m_encrypt(encrypt) {}

void CCryptoFile::Read(::IO::IDeserializer& deserializer) {
    secure::STL::bytes content;
    {
        ::IO::File::CPosixFile file;
        file.Open(m_path, ::IO::File::FILE_MODE_READ | ::IO::File::FILE_SHARE_DENY_WRITE);
        std::uint8_t chunk[READ_CHUNK];
        for (;;) {
            const std::size_t count = file.Read(chunk, sizeof(chunk));
            if (count == 0) {
                break;
            }
            if (content.size() + count > MAX_FILE_SIZE) {
                Crypto::ThrowCryptoError();
            }
            content.insert(content.end(), chunk, chunk + count);
        }
        file.Close();
    }
    ReadContent(std::move(content), deserializer);
}

void CCryptoFile::ReadContent(secure::STL::bytes content, ::IO::IDeserializer& deserializer) {
    if (content.size() > MAX_FILE_SIZE) {
        Crypto::ThrowCryptoError();
    }
    if (IsEncrypted()) {
        m_crypto.Transform(content, CCrypto::OPERATION_DECRYPT);
    }
    if (content.empty()) {
        Crypto::ThrowCryptoError();
    }
    ::IO::CMemoryStreamReader reader(content.data(), content.size());
    if (IsEncrypted()) {
        std::uint8_t prefix[RANDOM_PREFIX_LENGTH];
        if (reader.Read(prefix, sizeof(prefix)) != sizeof(prefix)) {
            Crypto::ThrowCryptoError();
        }
    }
    deserializer.Deserialize(reader);
}

void CCryptoFile::Write(::IO::ISerializer& serializer) {
    CheckTargetWritable(m_path);

    secure::STL::bytes content;
    content.reserve(4096);
    {
        ::IO::stl::TContainerStreamWriter<secure::STL::bytes> writer(content);
        if (IsEncrypted()) {
            std::uint8_t prefix[RANDOM_PREFIX_LENGTH];
            Crypto::GenerateRandomBytes(prefix, sizeof(prefix));
            writer.Write(prefix, sizeof(prefix));
        }
        serializer.Serialize(writer);
    }
    if (IsEncrypted()) {
        m_crypto.Transform(content, CCrypto::OPERATION_ENCRYPT);
    }

    RemoveLeftovers(m_path);
    ::IO::File::CPosixFile file;
    std::wstring temporary;
    for (int attempt = 0;; ++attempt) {
        temporary = TemporaryPath(m_path);
        try {
            file.Open(temporary, ::IO::File::FILE_MODE_CREATE | ::IO::File::FILE_MODE_CREATE_NEW |
                                     ::IO::File::FILE_MODE_WRITE |
                                     ::IO::File::FILE_SHARE_DENY_WRITE);
        } catch (const ::IO::File::CFileException& e) {
            if (e.GetErrno() != EEXIST || attempt + 1 >= TEMPORARY_ATTEMPTS) {
                // Report the failure against the file the caller asked for.
                throw ::IO::File::CFileException(e.GetCause(), e.GetErrno(), m_path);
            }
            continue;
        }
        // Locked at once; another save may have taken it for a leftover in between, so it
        // counts only while it is still the file at the name. Where the file system has no
        // locks the save goes on unlocked (and its leftovers stay).
        const int fd = file.GetDescriptor();
        const bool held = LockWholeFile(fd) || (errno != EAGAIN && errno != EACCES);
        struct stat opened {
        }, named{};
        if (held && ::fstat(fd, &opened) == 0 && ::stat(Native(temporary).c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            break;
        }
        file.Abort();
        if (attempt + 1 >= TEMPORARY_ATTEMPTS) {
            throw ::IO::File::CFileException(::IO::File::FILEEXCEPTION_ACCESS_DENIED, EAGAIN,
                                             m_path);
        }
    }
    try {
        file.Write(content.data(), content.size());
        file.Flush();
        file.Close();
        CopyMode(m_path, temporary);
        if (::rename(Native(temporary).c_str(), Native(m_path).c_str()) != 0) {
            const int error = errno;
            throw ::IO::File::CFileException(::IO::File::CFileException::CauseFromErrno(error),
                                             error, m_path);
        }
    } catch (...) {
        file.Abort();
        (void)::unlink(Native(temporary).c_str());
        throw;
    }
    SyncFolderOf(m_path);
}

} // namespace VRAX::IO
