#pragma once
#include "library/container/attributes/ICustomFileAttributeUtility.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::OVFile {

// The Windows attribute kind (0x1102), the only kind of archive type 18. Its extract operator
// builds the output paths.
class CCustomFileAttributeUtilityWinImpl final
    : public ICustomFileAttributeUtility,
      public utility::CObjectImpl<CCustomFileAttributeUtilityWinImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CCustomFileAttributeUtilityWinImpl)

    void GetKinds(std::vector<std::uint16_t>& kinds) const override;
    ICustomFileAttributeDataMap* CreateDataMap(std::uint16_t kind) override;
    ICustomFileAttributeBlockParser* CreateBlockParser(std::uint16_t kind,
                                                       ICustomFileAttributeDataMap* map) override;
    ICustomFileAttributeDataExtractOperator*
    CreateExtractOperator(std::uint16_t kind, const CFileAttributeBlockDataMap& general,
                          ICustomFileAttributeDataMap* map) override;
};

} // namespace VRAXLibV3::OVFile
