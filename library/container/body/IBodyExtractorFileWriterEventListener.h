#pragma once
#include <cstdint>

#include "library/container/format/CFileExtractorData.h"

namespace VRAXLibV3::OVFile {

// Events of the file being written.
class IBodyExtractorFileWriterEventListener {
public:
    virtual ~IBodyExtractorFileWriterEventListener() = default;
    virtual void OnCreateFile(const CFileExtractorData& item) = 0;
    virtual void OnClosedFile(const CFileExtractorData& item) = 0;
    // The file was removed after a failure; must not throw.
    virtual void OnErrorClosedFile(const CFileExtractorData& item) = 0;
    virtual void OnWrittenFile(const CFileExtractorData& item, std::uint64_t bytes) = 0;
};

} // namespace VRAXLibV3::OVFile
