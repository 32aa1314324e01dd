#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "library/container/format/CFileExtractorData.h"
#include "library/utility/IObject.h"

namespace VRAXLibV3::OVFile {

// The file-system work of one extraction. Every output path is resolved below the base
// folder; failures throw the system error with the path.
class IExtractWriter : public utility::IObject {
public:
    // Creates the folder (one level; an existing one is fine) and makes it the base of every
    // later item. A folder directly inside the current base is opened without following a
    // link.
    virtual void CreateBaseFolder(const std::wstring& path) = 0;
    // Selects the current item (null clears it) and records what exists at its output path.
    virtual void SetItem(CFileExtractorData* item) = 0;
    // Creates the current item's folder; its times are applied after its content (at the
    // latest by Finish).
    virtual void CreateFolder() = 0;
    // Creates the current item's file under a temporary name and, from one chunk of the body
    // pipeline up, reserves space for it.
    virtual void CreateFile() = 0;
    virtual void Write(const void* data, std::size_t size) = 0;
    // Applies times and attributes and renames the file to its own name.
    virtual void CloseFile() = 0;
    // Closes and removes the file being written; whatever was at its path stays. Never throws.
    // A cancel or any failure during a file ends here.
    virtual void CloseFileAfterError() = 0;
    // Applies the times of the folders still due, deepest first, and ends the run. Failures
    // are ignored.
    virtual void Finish() = 0;
};

} // namespace VRAXLibV3::OVFile
