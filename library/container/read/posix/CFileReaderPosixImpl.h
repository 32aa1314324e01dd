#pragma once
#include "library/container/read/IReader.h"
#include "library/file/IFile.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/CObjectRelease.h"

namespace VRAXLibV3::OVFile {

// A container file opened for reading, existing files only.
class CFileReaderPosixImpl final : public IFileReader,
                                   public utility::CObjectImpl<CFileReaderPosixImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CFileReaderPosixImpl)

    void Read(void* buffer, std::uint32_t size) override;
    // A missing path is a system failure (ENOENT) with the path.
    void Open(const std::wstring& path) override;
    void Close() override;
    std::uint64_t Seek(std::int64_t position, std::uint32_t method) override;
    void Rewind() override { Seek(0, FILE_SEEK_BEGIN); }
    std::wstring GetPath() const override { return m_path; }
    std::uint64_t GetSize() override;
    std::uint64_t Tell() override;

private:
    IFile& File() const;

    utility::CObjectRelease<IFile*> m_file;
    std::wstring m_path;
};

class CReaderCreatorPosixImpl final : public IReaderCreator,
                                      public utility::CObjectImpl<CReaderCreatorPosixImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CReaderCreatorPosixImpl)
    IFileReader* CreateFileReader() override;
    IBufferReader* CreateBufferReader() override;
};

} // namespace VRAXLibV3::OVFile
