#pragma once
#include <cstdint>
#include <string>

#include "library/container/format/CFileExtractorData.h"
#include "library/utility/IObject.h"

namespace VRAXLibV3::OVFile {

// The extract side of one custom attribute kind.
class ICustomFileAttributeDataExtractOperator : public utility::IObject {
public:
    virtual std::uint16_t GetKind() const = 0;
    // Stores the kind's value for the item into its slot of item (left empty when the item
    // has none, unless the kind requires one: then OVFILE_E_FORMAT).
    // Also called by the body decode worker while the extraction's thread uses the operator:
    // it must only read.
    virtual void GetData(std::uint64_t fileId, CFileExtractorData& item) const = 0;
    // The item's place below the base folder, resolved in tree; null when the kind does not
    // build paths.
    virtual const CItemPathNode* MakePath(std::uint64_t fileId, CItemPathTree& tree) const = 0;
};

} // namespace VRAXLibV3::OVFile
