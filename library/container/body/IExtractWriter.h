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
    // Creates the current item's folder; its times are applied by Finish, after its content.
    virtual void CreateFolder() = 0;
    // Creates the current item's file and reserves its size.
    virtual void CreateFile() = 0;
    virtual void Write(const void* data, std::size_t size) = 0;
    // Applies times and attributes and puts the file in place.
    virtual void CloseFile() = 0;
    // Closes and removes the file being written; whatever was at its path stays. Never throws.
    virtual void CloseFileAfterError() = 0;
    // Applies the times of the folders created, deepest first. Failures are ignored.
    virtual void Finish() = 0;
};

} // namespace VRAXLibV3::OVFile
