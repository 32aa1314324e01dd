/*
 * Declares the extractor and its creator. Most setters only store a field that Run reads at each
 * Extract, so settings may change between runs. The callback and its data are also passed at once
 * to the manager, which notifies the application itself, while the item reporter built in Run gets
 * them from the fields here. Patterns go to m_selection, which keeps match counts per run.
 */
#pragma once
#include <string>

#include "library/engine/CExtractorManagerImpl.h"
#include "library/engine/CItemSelection.h"
#include "library/engine/IArchiveFile.h"
#include "library/engine/IExtractor.h"
#include "library/interface/CObjectHaveLastErrorImpl.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/CObjectRelease.h"

namespace VRAXLibV3::VRAX {

// Holds the settings of one extraction and runs the pipeline of the container's last archive
// block entry: type 18 with the Windows attribute kind, type 20 with the compression kind
// added. The manager is the pipeline's listener.
class CExtractorImpl final : public IExtractor,
                             public CObjectHaveLastErrorImpl,
                             public utility::CObjectImpl<CExtractorImpl>,
                             public utility::CNamedObjectImpl {
public:
    // IsName matches this string.
    static constexpr const char* NAME = "\"{02079949-BAAB-4620-B175-C3017E094786}\"";

    // Takes a reference to manager.
    explicit CExtractorImpl(CExtractorManagerImpl* manager) { m_manager.Share(manager); }
    VRAX_IMPLEMENT_REFCOUNT(CExtractorImpl)
    VRAX_IMPLEMENT_LASTERROR
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override;

    void Extract() override;
    void SetArchiveFile(IObject* archive) override;
    void SetOutputFolder(const wchar_t* path) override;
    // Kept here and handed to the manager for each run (test and list modes replace nothing).
    void SetOverwriteMode(_VRAXV3_EXTRACTOR_OVERWRITE_MODE mode) override {
        m_overwriteMode = mode;
    }
    void SetFolderMode(_VRAXV3_EXTRACTOR_FOLDER_MODE mode) override { m_folderMode = mode; }
    void SetCallback(VRAXV3_EXTRACTOR_CALLBACK callback) override {
        m_callback = callback;
        // Set in both places because the manager and the item reporter each call the application.
        m_manager->SetCallback(callback);
    }
    void SetCallbackData(std::uint32_t data) override {
        m_callbackData = data;
        m_manager->SetCallbackData(data);
    }
    void SetMode(_VRAXV3_EXTRACTOR_MODE mode) override;
    void SetDamagePolicy(_VRAXV3_EXTRACTOR_DAMAGE policy) override;
    void SetWriteFailurePolicy(_VRAXV3_EXTRACTOR_WRITE_FAILURE policy) override;
    void SetReplaceFilesWithFolders(bool replace) override { m_replaceFiles = replace; }
    // Not checked here; Extract refuses stream mode while the value is negative.
    void SetOutputStream(int fd) override { m_stream = fd; }
    void AddPattern(_VRAXV3_EXTRACTOR_PATTERN kind, const wchar_t* pattern) override {
        m_selection.Add(kind, pattern);
    }
    void ClearPatterns() override { m_selection.Clear(); }
    // Only the pointer is kept, so the caller must keep the filter alive through every Extract
    // that uses it.
    void SetItemFilter(OVFile::IItemFilter* filter) override { m_filter = filter; }
    void SetReportWritten(bool report) override { m_reportWritten = report; }
    // The counts are reset at the start of each Extract, so they describe the latest run.
    std::uint64_t GetPatternMatches(std::uint32_t index) override {
        return m_selection.Matches(index);
    }
    // After this call, Extract refuses to run until SetArchiveFile is called again.
    void ReleaseArchiveFile() override { m_archive.Reset(); }
    void ClearOutputFolder() override;
    void ResetOverwriteMode() override { m_overwriteMode = VRAXV3_EXTRACTOR_OVERWRITE_REPLACE; }
    void ResetFolderMode() override { m_folderMode = VRAXV3_EXTRACTOR_FOLDER_DIRECT; }
    // Goes through SetCallback so the manager's copy is cleared too.
    void ResetCallback() override { SetCallback(nullptr); }
    void ResetCallbackData() override { SetCallbackData(0); }
    IExtractorManager* GetManager() override;

private:
    void Run();

    utility::CObjectRelease<IArchiveFile*> m_archive;
    std::wstring m_outputFolder;
    // Kept apart from the path because an empty path is a valid setting.
    bool m_hasOutputFolder = false;
    _VRAXV3_EXTRACTOR_MODE m_mode = VRAXV3_EXTRACTOR_MODE_EXTRACT;
    _VRAXV3_EXTRACTOR_OVERWRITE_MODE m_overwriteMode = VRAXV3_EXTRACTOR_OVERWRITE_REPLACE;
    _VRAXV3_EXTRACTOR_FOLDER_MODE m_folderMode = VRAXV3_EXTRACTOR_FOLDER_DIRECT;
    _VRAXV3_EXTRACTOR_DAMAGE m_damage = VRAXV3_EXTRACTOR_DAMAGE_STOP;
    _VRAXV3_EXTRACTOR_WRITE_FAILURE m_writeFailure = VRAXV3_EXTRACTOR_WRITE_FAILURE_STOP;
    bool m_replaceFiles = false;
    // -1 means no stream has been set.
    int m_stream = -1;
    bool m_reportWritten = false;
    CItemSelection m_selection;
    OVFile::IItemFilter* m_filter = nullptr;
    VRAXV3_EXTRACTOR_CALLBACK m_callback = nullptr;
    std::uint32_t m_callbackData = 0;
    // Shared with the pipeline as a listener and with the stream writer's cancellation check.
    utility::CObjectRelease<CExtractorManagerImpl*> m_manager;
};

class CExtractorCreatorImpl final : public IExtractorCreator,
                                    public utility::CObjectImpl<CExtractorCreatorImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CExtractorCreatorImpl)
    IExtractor* CreateExtractor() override;
};

} // namespace VRAXLibV3::VRAX
