#include "library/container/read/posix/CFileReaderPosixImpl.h"

#include <cerrno>
#include <sys/stat.h>

#include "library/container/format/CException.h"
#include "library/container/read/CBufferReaderImpl.h"
#include "library/file/CFileFactory.h"
#include "library/utility/CExceptionWinImpl.h"
#include "library/utility/CreateObject.h"
#include "library/utility/StringConvert.h"

namespace VRAXLibV3::OVFile {

IFile& CFileReaderPosixImpl::File() const {
    if (!m_file || !m_file->IsOpen()) {
        ThrowException(OVFILE_E_INTERNAL);
    }
    return *m_file.Get();
}

void CFileReaderPosixImpl::Open(const std::wstring& path) {
    Close();
    struct stat st {};
    if (::stat(utility::ToUtf8(path).c_str(), &st) != 0) {
        Exception::ThrowLastError(path);
    }
    m_file.Reset(CFileFactory::NewFile());
    m_file->Open(path, FILE_OPEN_READ_EXISTING);
    m_path = path;
}

void CFileReaderPosixImpl::Close() {
    if (m_file) {
        m_file->Close();
        m_file.Reset();
    }
    m_path.clear();
}

void CFileReaderPosixImpl::Read(void* buffer, std::uint32_t size) {
    if (size == 0) {
        return;
    }
    if (File().Read(buffer, size) != size) {
        ThrowException(OVFILE_E_FORMAT);
    }
}

std::uint64_t CFileReaderPosixImpl::Seek(std::int64_t position, std::uint32_t method) {
    return static_cast<std::uint64_t>(File().Seek(position, method));
}

std::uint64_t CFileReaderPosixImpl::GetSize() {
    return static_cast<std::uint64_t>(File().GetSize());
}

std::uint64_t CFileReaderPosixImpl::Tell() {
    return static_cast<std::uint64_t>(File().Tell());
}

IFileReader* CReaderCreatorPosixImpl::CreateFileReader() {
    return utility::CreateObject<CFileReaderPosixImpl>();
}

IBufferReader* CReaderCreatorPosixImpl::CreateBufferReader() {
    return utility::CreateObject<CBufferReaderImpl>();
}

} // namespace VRAXLibV3::OVFile
