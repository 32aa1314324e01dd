#pragma once
#include "library/container/format/CFileExtractorData.h"

namespace VRAXLibV3::OVFile {

// Chooses the items a run takes. An item not chosen is passed over before any listener is
// asked about it: it is not listed, checked, asked about or written, and its body is not read.
class IItemFilter {
public:
    virtual ~IItemFilter() = default;
    // Whether the walk takes the item (its path node is set).
    virtual bool IsSelected(const CFileExtractorData& item) = 0;
};

} // namespace VRAXLibV3::OVFile
