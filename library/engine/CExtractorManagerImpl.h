#pragma once
#include <atomic>
#include <string>

#include "library/container/body/IBodyExtractorFileWriterEventListener.h"
#include "library/container/body/IExtractorEventListener.h"
#include "library/engine/CExtractorStatusImpl.h"
#include "library/engine/CExtractorUpdateStatusImpl.h"
#include "library/engine/IExtractorManager.h"
#include "library/interface/CObjectHaveLastErrorImpl.h"
#include "library/sync/CSemaphoreValue.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/CObjectRelease.h"

namespace VRAXLibV3::VRAX {

// The listener of the extraction pipeline: keeps the live status, applies the folder and
// overwrite policies, asks questions through the callback and carries the cancel request.
// Each piece of shared state has its own semaphore; none is held while the callback runs.
// The questions themselves are the Windows variant's (CExtractorManagerWinImpl).
class CExtractorManagerImpl : public IExtractorManager,
                              public OVFile::IExtractorEventListener,
                              public OVFile::IBodyExtractorFileWriterEventListener,
                              public CObjectHaveLastErrorImpl,
                              public utility::CObjectImpl<CExtractorManagerImpl>,
                              public utility::CNamedObjectImpl {
public:
    static constexpr const char* NAME = "\"{76AE2BD3-4CF0-4B56-B16E-5B36170676CB}\"";

    CExtractorManagerImpl();
    ~CExtractorManagerImpl() override;
    VRAX_IMPLEMENT_REFCOUNT(CExtractorManagerImpl)
    VRAX_IMPLEMENT_LASTERROR
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override;

    IExtractorStatus* GetStatus() override;
    IExtractorUpdateStatus* GetUpdateStatus() override;
    void SetResponse(_VRAXV3_EXTRACTOR_UPDATE_RESPONSE response) override;
    void Cancel() override;

    // Settings, made through the extractor before a run.
    void SetOverwriteMode(_VRAXV3_EXTRACTOR_OVERWRITE_MODE mode) { m_overwriteMode = mode; }
    void SetFolderMode(_VRAXV3_EXTRACTOR_FOLDER_MODE mode) { m_folderMode = mode; }
    void SetCallback(VRAXV3_EXTRACTOR_CALLBACK callback) { m_callback = callback; }
    void SetCallbackData(std::uint32_t data) { m_callbackData = data; }
    void SetOutputFolder(const std::wstring& folder) { m_outputFolder = folder; }

    // Pipeline events.
    void OnStart(const std::wstring& archivePath) override;
    void OnParsed(std::uint64_t itemCount, std::uint64_t totalSize) override;
    void OnEnd() override;
    void OnErrorEnd() override;
    void OnCreateBaseFolder(const OVFile::CAttributeIndex& items,
                            std::wstring& baseFolder) override;
    bool OnExtractItem(const OVFile::CFileExtractorData& item) override;
    void OnExtractedItem(const OVFile::CFileExtractorData& item) override;
    void OnCreateFile(const OVFile::CFileExtractorData& item) override;
    void OnClosedFile(const OVFile::CFileExtractorData& item) override;
    void OnErrorClosedFile(const OVFile::CFileExtractorData& item) override;
    void OnWrittenFile(const OVFile::CFileExtractorData& item, std::uint64_t bytes) override;

    // Throws OVFILE_E_CANCEL when a cancel was requested (the stream writer asks while it
    // waits for its reader).
    void CheckCancel() const;

protected:
    // The question about the item's existing output file.
    virtual CExtractorUpdateStatusImpl* MakeQuestion(const OVFile::CFileExtractorData& item) = 0;
    // The subfolder named after the container, below the output folder.
    virtual void MakeSubfolderPath(std::wstring& path) const = 0;
    virtual bool OutputExists(const OVFile::CFileExtractorData& item) const = 0;
    virtual bool IsExistingNewer(const OVFile::CFileExtractorData& item) const = 0;

    std::wstring m_outputFolder;
    std::wstring m_archivePath;

private:
    template <class F> void UpdateStatus(F&& f);
    // Calls the callback, if any; whatever it throws is dropped.
    void Notify(std::uint32_t event, void* sender = nullptr);
    // The overwrite rule for a file: true to extract it.
    bool DecideOverwrite(const OVFile::CFileExtractorData& item);

    _VRAXV3_EXTRACTOR_OVERWRITE_MODE m_overwriteMode = VRAXV3_EXTRACTOR_OVERWRITE_REPLACE;
    _VRAXV3_EXTRACTOR_FOLDER_MODE m_folderMode = VRAXV3_EXTRACTOR_FOLDER_DIRECT;
    VRAXV3_EXTRACTOR_CALLBACK m_callback = nullptr;
    std::uint32_t m_callbackData = 0;

    // Lock-free, so that Cancel may be called from a signal handler.
    std::atomic<bool> m_cancel{false};
    static_assert(std::atomic<bool>::is_always_lock_free);
    SyncObject::CSemaphoreValue<_VRAXV3_EXTRACTOR_UPDATE_RESPONSE> m_response{
        VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NONE};
    SyncObject::CSemaphoreValue<CExtractorStatusData> m_status;
    // The pending question, or null.
    SyncObject::CSemaphoreValue<CExtractorUpdateStatusImpl*> m_question{nullptr};
};

} // namespace VRAXLibV3::VRAX
