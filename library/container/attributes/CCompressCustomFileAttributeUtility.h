#pragma once
#include "library/container/attributes/ICustomFileAttributeUtility.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/CObjectRelease.h"

namespace VRAXLibV3::OVFile {

// The kinds of archive type 20: those of an inner utility, then the compression kind
// (0x1103), which it handles itself. Every item must carry a compression value: an item
// without one is OVFILE_E_FORMAT when extraction reaches it. Its operator builds no paths.
class CCompressCustomFileAttributeUtility final
    : public ICustomFileAttributeUtility,
      public utility::CObjectImpl<CCompressCustomFileAttributeUtility> {
public:
    // Takes a reference to inner.
    explicit CCompressCustomFileAttributeUtility(ICustomFileAttributeUtility* inner) {
        m_inner.Share(inner);
    }
    VRAX_IMPLEMENT_REFCOUNT(CCompressCustomFileAttributeUtility)

    void GetKinds(std::vector<std::uint16_t>& kinds) const override;
    ICustomFileAttributeDataMap* CreateDataMap(std::uint16_t kind) override;
    ICustomFileAttributeBlockParser* CreateBlockParser(std::uint16_t kind,
                                                       ICustomFileAttributeDataMap* map) override;
    ICustomFileAttributeDataExtractOperator*
    CreateExtractOperator(std::uint16_t kind, const CFileAttributeBlockDataMap& general,
                          ICustomFileAttributeDataMap* map) override;

private:
    utility::CObjectRelease<ICustomFileAttributeUtility*> m_inner;
};

} // namespace VRAXLibV3::OVFile
