#pragma once
#include <string>

#include "library/container/format/CWinFileAttributeMap.h"
#include "library/interface/IObjectHaveLastError.h"

namespace VRAXLibV3::VRAX {

// A question about an existing output file: its path, and (Windows variant) the records of
// the file on disk and of the item in the container.
class IExtractorUpdateStatus : public IObjectHaveLastError {
public:
    static constexpr const char* NAME = "\"{1FF08AE8-A39D-48C5-BCE4-D222BAA8A114}\"";

    virtual std::wstring GetPath() const = 0;
};

class IExtractorUpdateStatusWin : public IExtractorUpdateStatus {
public:
    virtual OVFile::CWinFileAttributeData GetExistingFileData() const = 0;
    virtual OVFile::CWinFileAttributeData GetArchivedFileData() const = 0;
};

} // namespace VRAXLibV3::VRAX
