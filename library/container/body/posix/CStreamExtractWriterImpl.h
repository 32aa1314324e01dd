#pragma once
#include "library/container/body/IExtractWriter.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::OVFile {

// An extract writer that makes nothing on disk: the bytes of each file, in walk order, go to
// an open descriptor (a pipe or a file the caller chose). Folders, times and attributes are
// dropped. A write failure (a closed pipe, a full disk) ends the run with the system error.
class CStreamExtractWriterImpl final : public IExtractWriter,
                                       public utility::CObjectImpl<CStreamExtractWriterImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CStreamExtractWriterImpl)

    explicit CStreamExtractWriterImpl(int fd) : m_fd(fd) {}

    void CreateBaseFolder(const std::wstring&) override {}
    void SetItem(CFileExtractorData* item) override { m_item = item; }
    void CreateFolder() override {}
    void CreateFile() override {}
    void Write(const void* data, std::size_t size) override;
    void CloseFile() override {}
    void CloseFileAfterError() override {}
    void Finish() override {}

private:
    int m_fd;
    CFileExtractorData* m_item = nullptr;
};

} // namespace VRAXLibV3::OVFile
