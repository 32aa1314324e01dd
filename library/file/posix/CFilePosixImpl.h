#pragma once
#include "library/file/IFile.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3 {

class CFilePosixImpl final : public IFile, public utility::CObjectImpl<CFilePosixImpl> {
public:
    CFilePosixImpl() = default;
    ~CFilePosixImpl() override;
    VRAX_IMPLEMENT_REFCOUNT(CFilePosixImpl)

    int Open(const std::wstring& path, std::uint32_t flags) override;
    void Close() override;
    bool IsOpen() const override { return m_fd >= 0; }
    std::uint32_t Read(void* buffer, std::uint32_t size) override;
    std::int64_t Seek(std::int64_t offset, std::uint32_t method) override;
    void Rewind() override { Seek(0, FILE_SEEK_BEGIN); }
    std::int64_t GetSize() override;
    std::int64_t Tell() override { return Seek(0, FILE_SEEK_CURRENT); }
    std::wstring GetPath() const override { return m_path; }
    void GetHandle(int* handle, std::uint32_t kind) const override;

private:
    std::wstring m_path;
    int m_fd = -1;
    bool m_positional = false; // a regular file: m_offset is its position, read with pread
    std::int64_t m_offset = 0;
};

class CFileCreatorPosixImpl final : public IFileCreator,
                                    public utility::CObjectImpl<CFileCreatorPosixImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CFileCreatorPosixImpl)
    IFile* CreateFile() override;
};

} // namespace VRAXLibV3
