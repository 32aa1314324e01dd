#pragma once
#include <cstdint>

#include "library/container/body/IItemFilter.h"
#include "library/engine/ExtractorProtocol.h"
#include "library/engine/IExtractorManager.h"
#include "library/interface/IObjectHaveLastError.h"

namespace VRAXLibV3::VRAX {

// One extraction of an unlocked container into an output folder, run on the calling thread;
// its manager lets another thread watch, answer and cancel.
class IExtractor : public IObjectHaveLastError {
public:
    // The run: VRAXV3_E_INVALID_ARG without an archive file, or without an output folder in the
    // extract mode; any failure of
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
    // A _VRAXV3_EXTRACTOR_MODE (extract by default); another value is VRAXV3_E_INVALID_ARG.
    // The test and list modes write nothing and need no output folder; they replace nothing,
    // so they never ask about an existing file.
    virtual void SetMode(_VRAXV3_EXTRACTOR_MODE mode) = 0;
    // What a damaged item does in the extract and stream modes (STOP by default); another
    // value is VRAXV3_E_INVALID_ARG.
    virtual void SetDamagePolicy(_VRAXV3_EXTRACTOR_DAMAGE policy) = 0;
    // What an item the host cannot take does in the extract mode (STOP by default); another
    // value is VRAXV3_E_INVALID_ARG.
    virtual void SetWriteFailurePolicy(_VRAXV3_EXTRACTOR_WRITE_FAILURE policy) = 0;
    // Whether, with the overwrite mode REPLACE, a file (anything but a folder or a symbolic
    // link) standing where a folder must go is removed and the folder made, as tar does (off by
    // default: the item fails). A folder where a file must go is never removed.
    virtual void SetReplaceFilesWithFolders(bool replace) = 0;
    // The descriptor the stream mode writes to (not owned; -1 by default, which the stream
    // mode refuses with VRAXV3_E_INVALID_ARG).
    virtual void SetOutputStream(int fd) = 0;
    // Adds a pattern to the item selection of every later run (see CItemSelection); an empty
    // one or an unknown kind is VRAXV3_E_INVALID_ARG.
    virtual void AddPattern(_VRAXV3_EXTRACTOR_PATTERN kind, const wchar_t* pattern) = 0;
    virtual void ClearPatterns() = 0;
    // A filter asked about each item the patterns take, on the extracting thread (not owned;
    // null: none). For front ends in the same process only: it never crosses the flat
    // interface. A filter that waits holds the run at that item.
    virtual void SetItemFilter(OVFile::IItemFilter* filter) = 0;
    // Whether VRAXV3_EXTRACTOR_EVENT_WRITTEN_ITEM is sent for each item done (off by default:
    // it costs a call per item).
    virtual void SetReportWritten(bool report) = 0;
    // Items the pattern at index (in the order added) matched in the last run;
    // VRAXV3_E_INVALID_ARG past the end.
    virtual std::uint64_t GetPatternMatches(std::uint32_t index) = 0;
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
