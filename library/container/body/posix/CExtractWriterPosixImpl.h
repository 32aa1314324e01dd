#pragma once
#include <string>
#include <vector>

#include "library/container/body/IExtractWriter.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::OVFile {

// Writes items below the base folder through directory descriptors: every name is opened
// relative to its parent with O_NOFOLLOW, so a symbolic link met on the way is never followed
// (a link at a file's path is replaced; one where a folder belongs is an error). A file that
// replaces an existing one is written to a temporary file in the same folder and renamed over
// it only when complete, so a failure never destroys what was there.
class CExtractWriterPosixImpl final : public IExtractWriter,
                                      public utility::CObjectImpl<CExtractWriterPosixImpl> {
public:
    CExtractWriterPosixImpl() = default;
    ~CExtractWriterPosixImpl() override;
    VRAX_IMPLEMENT_REFCOUNT(CExtractWriterPosixImpl)

    void CreateBaseFolder(const std::wstring& path) override;
    void SetItem(CFileExtractorData* item) override;
    void CreateFolder() override;
    void CreateFile() override;
    void Write(const void* data, std::size_t size) override;
    void CloseFile() override;
    void CloseFileAfterError() override;
    void Finish() override;

private:
    struct CFolder {
        std::vector<std::string> names;
        std::uint64_t accessTime = 0;
        std::uint64_t writeTime = 0;
    };

    CFileExtractorData& Item() const;
    // The folder holding the current item (a cached descriptor), or -1 when it does not exist
    // and create is false. Missing folders on the way are created when create is true.
    int ParentFolder(bool create);
    // Opens the folder reached by names below the base; -1 when missing and create is false.
    int OpenFolder(const std::vector<std::string>& names, std::size_t count, bool create) const;
    void ResetParent();
    [[noreturn]] void Fail() const;

    int m_baseFd = -1;
    std::wstring m_basePath;
    CFileExtractorData* m_item = nullptr;
    std::vector<std::string> m_names; // the current item's names, UTF-8
    int m_parentFd = -1;
    std::vector<std::string> m_parentNames;
    int m_fd = -1;
    std::string m_writing; // the name being written in the parent folder
    bool m_replacing = false;
    std::vector<CFolder> m_folders;
};

} // namespace VRAXLibV3::OVFile
