#pragma once
#include <cstdint>

#include "library/container/format/CFileAttributeBlockData.h"
#include "library/utility/IObject.h"

namespace VRAXLibV3::OVFile {

// Parser of one custom attribute kind (a block type other than the general one); it stores
// each item's value into the map its utility gave it.
class ICustomFileAttributeBlockParser : public utility::IObject {
public:
    virtual bool IsMine(const CFileAttributeBlock& block) const = 0;
    virtual void Parse(const CFileAttributeBlock& block, std::uint64_t fileId) = 0;
};

} // namespace VRAXLibV3::OVFile
