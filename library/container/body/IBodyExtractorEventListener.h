#pragma once
#include <string>

#include "library/container/format/CAttributeIndex.h"
#include "library/container/format/CFileExtractorData.h"

namespace VRAXLibV3::OVFile {

// Events of the item walk. Any of them may throw to stop the extraction (a cancel does so).
class IBodyExtractorEventListener {
public:
    virtual ~IBodyExtractorEventListener() = default;
    // The base folder has been created; a listener may replace it (it is then created too).
    // items describes the whole walk.
    virtual void OnCreateBaseFolder(const CAttributeIndex& items, std::wstring& baseFolder) = 0;
    // Whether to extract the item.
    virtual bool OnExtractItem(const CFileExtractorData& item) = 0;
    // Sent for every item, extracted or skipped.
    virtual void OnExtractedItem(const CFileExtractorData& item) = 0;
};

} // namespace VRAXLibV3::OVFile
