#pragma once
#include <string>

#include "library/engine/CExtractorManagerImpl.h"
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
    void SetOverwriteMode(_VRAXV3_EXTRACTOR_OVERWRITE_MODE mode) override {
        m_manager->SetOverwriteMode(mode);
    }
    void SetFolderMode(_VRAXV3_EXTRACTOR_FOLDER_MODE mode) override {
        m_manager->SetFolderMode(mode);
    }
    void SetCallback(VRAXV3_EXTRACTOR_CALLBACK callback) override {
        m_manager->SetCallback(callback);
    }
    void SetCallbackData(std::uint32_t data) override { m_manager->SetCallbackData(data); }
    void ReleaseArchiveFile() override { m_archive.Reset(); }
    void ClearOutputFolder() override;
    void ResetOverwriteMode() override {
        m_manager->SetOverwriteMode(VRAXV3_EXTRACTOR_OVERWRITE_REPLACE);
    }
    void ResetFolderMode() override { m_manager->SetFolderMode(VRAXV3_EXTRACTOR_FOLDER_DIRECT); }
    void ResetCallback() override { m_manager->SetCallback(nullptr); }
    void ResetCallbackData() override { m_manager->SetCallbackData(0); }
    IExtractorManager* GetManager() override;

private:
    void Run();

    utility::CObjectRelease<IArchiveFile*> m_archive;
    std::wstring m_outputFolder;
    bool m_hasOutputFolder = false;
    utility::CObjectRelease<CExtractorManagerImpl*> m_manager;
};

class CExtractorCreatorImpl final : public IExtractorCreator,
                                    public utility::CObjectImpl<CExtractorCreatorImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CExtractorCreatorImpl)
    IExtractor* CreateExtractor() override;
};

} // namespace VRAXLibV3::VRAX
