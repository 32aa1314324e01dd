#pragma once
#include "library/container/format/CFileExtractorData.h"

namespace VRAXLibV3::OVFile {

// Told about each item the host could not take: a system failure at the item's place (a file
// where a folder must go, a folder where a file must go, a folder that refuses writing). Its
// partial file is already gone.
class IItemFailureListener {
public:
    virtual ~IItemFailureListener() = default;
    // error: the failure's errno. ends: whether the run ends with it. Must not throw.
    virtual void OnFailedItem(const CFileExtractorData& item, int error, bool ends) noexcept = 0;
};

} // namespace VRAXLibV3::OVFile
