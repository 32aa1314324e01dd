#pragma once
#include <cstdint>
#include <string>

#include "app/stl/CArchiveFile.h"
#include "app/stl/CError.h"
#include "library/container/format/CWinFileAttributeMap.h"
#include "library/engine/ExtractorProtocol.h"

namespace VRAXLibV3::STL {

// A snapshot of the extraction's progress; it does not change after it was taken.
class CExtractorStatus : public CHandle, public CObjectHaveLastErrorImpl {
public:
    using CHandle::CHandle;
    std::uint32_t GetState() const;
    std::wstring GetArchivePath() const;
    std::uint64_t GetTotalCount() const;
    std::uint64_t GetTotalSize() const;
    std::uint64_t GetDoneCount() const;
    std::uint64_t GetDoneSize() const;
    std::uint32_t GetFileState() const;
    std::wstring GetItemPath() const;
    std::wstring GetItemName() const;
    std::uint64_t GetItemSize() const;
    std::uint64_t GetItemWritten() const;
    std::wstring GetBaseFolder() const;
    VRAXV3_EXTRACTOR_OUTCOME GetOutcome() const;

protected:
    VRAX::IObject* LastErrorHandle() const override { return m_handle; }
};

// The pending question about an existing file.
class CExtractorUpdateStatus : public CHandle, public CObjectHaveLastErrorImpl {
public:
    using CHandle::CHandle;
    std::wstring GetPath() const;

protected:
    VRAX::IObject* LastErrorHandle() const override { return m_handle; }
};

class CExtractorUpdateStatusWin : public CExtractorUpdateStatus {
public:
    using CExtractorUpdateStatus::CExtractorUpdateStatus;
    OVFile::CWinFileAttributeData GetExistingFileData() const;
    OVFile::CWinFileAttributeData GetArchivedFileData() const;
};

// The extraction's manager, reached through the sender of the start event. It does not own its
// handle: the extractor does.
class CExtractorManager : public CObjectHaveLastErrorImpl {
public:
    explicit CExtractorManager(void* sender = nullptr)
        : m_handle(static_cast<VRAX::IObject*>(sender)) {}
    explicit operator bool() const { return m_handle != nullptr; }
    CExtractorStatus GetStatus() const;
    CExtractorUpdateStatusWin GetUpdateStatus() const;
    void SetResponse(_VRAXV3_EXTRACTOR_UPDATE_RESPONSE response) const;
    void Cancel() const;

protected:
    VRAX::IObject* LastErrorHandle() const override { return m_handle; }

private:
    VRAX::IObject* m_handle;
};

class CExtractor : public CHandle, public CObjectHaveLastErrorImpl {
public:
    void Create();
    // Runs the whole extraction on the calling thread.
    void Extract();
    void SetArchiveFile(const CArchiveFile& archive);
    void SetOutputFolder(const std::wstring& path);
    void SetOverwriteMode(_VRAXV3_EXTRACTOR_OVERWRITE_MODE mode);
    void SetFolderMode(_VRAXV3_EXTRACTOR_FOLDER_MODE mode);
    void SetCallback(VRAXV3_EXTRACTOR_CALLBACK callback);
    void SetCallbackData(std::uint32_t data);
    // _VRAXV3_EXTRACTOR_MODE: extract, test (check every body, write nothing), list, or stream
    // (the files' bytes to SetOutputStream's descriptor).
    void SetMode(_VRAXV3_EXTRACTOR_MODE mode);
    void SetDamagePolicy(_VRAXV3_EXTRACTOR_DAMAGE policy);
    void SetOutputStream(int fd);
    void AddPattern(_VRAXV3_EXTRACTOR_PATTERN kind, const std::wstring& pattern);
    void SetReportWritten(bool report);
    // Items the pattern at index matched in the last run.
    std::uint64_t GetPatternMatches(std::uint32_t index) const;

protected:
    VRAX::IObject* LastErrorHandle() const override { return m_handle; }
};

} // namespace VRAXLibV3::STL
