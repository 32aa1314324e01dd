#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/container/format/CFileExtractorData.h"
#include "library/utility/IObject.h"

namespace VRAXLibV3::OVFile {

// The extract side of one custom attribute kind.
class ICustomFileAttributeDataExtractOperator : public utility::IObject {
public:
    virtual std::uint16_t GetKind() const = 0;
    // Stores the kind's value for the item into its slot of item (left empty when the item
    // has none, unless the kind requires one: then OVFILE_E_FORMAT).
    virtual void GetData(std::uint64_t fileId, CFileExtractorData& item) const = 0;
    // Builds the item's output path under baseFolder and the names leading to it; false when
    // the kind does not build paths.
    virtual bool MakePath(std::uint64_t fileId, const std::wstring& baseFolder, std::wstring& path,
                          std::vector<std::wstring>& relative) const = 0;
};

} // namespace VRAXLibV3::OVFile
