#pragma once
#include "library/container/format/CFileExtractorData.h"

namespace VRAXLibV3::OVFile {

// Told about each item whose body fails its checks while a container is tested; the walk then
// goes on with the next item.
class IItemCheckListener {
public:
    virtual ~IItemCheckListener() = default;
    // The item's body is damaged (out of the container's range, not inflatable, a wrong check
    // value or size). May throw to stop the walk.
    virtual void OnDamagedItem(const CFileExtractorData& item) = 0;
};

} // namespace VRAXLibV3::OVFile
