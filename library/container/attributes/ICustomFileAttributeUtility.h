#pragma once
#include <cstdint>
#include <vector>

#include "library/container/attributes/ICustomFileAttributeBlockParser.h"
#include "library/container/attributes/ICustomFileAttributeDataExtractOperator.h"
#include "library/container/attributes/ICustomFileAttributeDataMap.h"
#include "library/container/format/CFileAttributeBlockData.h"
#include "library/utility/IObject.h"

namespace VRAXLibV3::OVFile {

// The custom attribute kinds one archive type uses. Each Create operation returns a new
// object with one reference, or null when the kind (or the map given) is not the utility's.
class ICustomFileAttributeUtility : public utility::IObject {
public:
    virtual void GetKinds(std::vector<std::uint16_t>& kinds) const = 0;
    virtual ICustomFileAttributeDataMap* CreateDataMap(std::uint16_t kind) = 0;
    // The parser stores into map, which must outlive it.
    virtual ICustomFileAttributeBlockParser*
    CreateBlockParser(std::uint16_t kind, ICustomFileAttributeDataMap* map) = 0;
    // The operator reads general and map, which must outlive it.
    virtual ICustomFileAttributeDataExtractOperator*
    CreateExtractOperator(std::uint16_t kind, const CFileAttributeBlockDataMap& general,
                          ICustomFileAttributeDataMap* map) = 0;
};

} // namespace VRAXLibV3::OVFile
