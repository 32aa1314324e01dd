#pragma once
#include <cstdint>

#include "library/engine/ExtractorProtocol.h"
#include "library/engine/IExtractorManager.h"
#include "library/interface/IObjectHaveLastError.h"

namespace VRAXLibV3::VRAX {

// One extraction of an unlocked container into an output folder, run on the calling thread;
// its manager lets another thread watch, answer and cancel.
class IExtractor : public IObjectHaveLastError {
public:
    // The run: VRAXV3_E_INVALID_ARG without an archive file or output folder; any failure of
    // the pipeline is thrown after the end event (a cancel as OVFILE_E_CANCEL).
    virtual void Extract() = 0;
    // An unlocked archive file (identity of CArchiveFileImpl), else VRAXV3_E_INVALID_ARG.
    virtual void SetArchiveFile(IObject* archive) = 0;
    // Null is VRAXV3_E_INVALID_ARG.
    virtual void SetOutputFolder(const wchar_t* path) = 0;
    virtual void SetOverwriteMode(_VRAXV3_EXTRACTOR_OVERWRITE_MODE mode) = 0;
    virtual void SetFolderMode(_VRAXV3_EXTRACTOR_FOLDER_MODE mode) = 0;
    virtual void SetCallback(VRAXV3_EXTRACTOR_CALLBACK callback) = 0;
    virtual void SetCallbackData(std::uint32_t data) = 0;
    virtual void ReleaseArchiveFile() = 0;
    virtual void ClearOutputFolder() = 0;
    virtual void ResetOverwriteMode() = 0; // to REPLACE
    virtual void ResetFolderMode() = 0;    // to DIRECT
    virtual void ResetCallback() = 0;
    virtual void ResetCallbackData() = 0;
    // The manager (a new reference); the start event hands it over too.
    virtual IExtractorManager* GetManager() = 0;
};

class IExtractorCreator : public utility::IObject {
public:
    // A new extractor with its manager and one reference, or null.
    virtual IExtractor* CreateExtractor() = 0;
};

} // namespace VRAXLibV3::VRAX
