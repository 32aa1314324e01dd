#pragma once
#include <functional>
#include <utility>

#include "library/container/body/IExtractWriter.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::OVFile {

// An extract writer that makes nothing on disk: the bytes of each file, in walk order, go to
// an open descriptor (a pipe or a file the caller chose). Folders, times and attributes are
// dropped. A write failure (a closed pipe, a full disk) ends the run with the system error.
// While a pipe's reader does not read, the writer waits in short steps and asks checkCancel
// (which throws to cancel) between them, so a cancel ends the run even then.
class CStreamExtractWriterImpl final : public IExtractWriter,
                                       public utility::CObjectImpl<CStreamExtractWriterImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CStreamExtractWriterImpl)

    CStreamExtractWriterImpl(int fd, std::function<void()> checkCancel);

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
    std::function<void()> m_checkCancel;
    // A regular file or a block device: a write never waits for another process.
    bool m_storage = false;
    CFileExtractorData* m_item = nullptr;
};

} // namespace VRAXLibV3::OVFile
