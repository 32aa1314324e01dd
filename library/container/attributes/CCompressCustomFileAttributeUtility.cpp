/*
 * Puts the compression kind on top of an inner utility. Each factory method handles the
 * compression kind itself and passes every other kind to the inner utility, returning null when
 * there is none. The map created for the compression kind links its block parser, which fills the
 * map, to its extract operator, which reads it. Both must therefore be given that same map.
 */
#include "library/container/attributes/CCompressCustomFileAttributeUtility.h"

#include "library/container/attributes/CCompreFileAttributeBlockParser.h"
#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/utility/CreateObject.h"

namespace VRAXLibV3::OVFile {

namespace {

using CCompreMap = TCustomFileAttributeDataMap<std::uint64_t>;

CCompreMap* AsCompreMap(std::uint16_t kind, ICustomFileAttributeDataMap* map) {
    // The cast below happens only when the map itself reports the compression kind, so a map
    // created for another kind is never treated as a compression map.
    if (kind != OVFILE_ATTR_COMPRESS || map == nullptr || map->GetKind() != OVFILE_ATTR_COMPRESS) {
        return nullptr;
    }
    return static_cast<CCompreMap*>(map);
}

// storedSize of each item; required for every item.
class CCompreFileAttributeExtractOperator final
    : public ICustomFileAttributeDataExtractOperator,
      public utility::CObjectImpl<CCompreFileAttributeExtractOperator> {
public:
    explicit CCompreFileAttributeExtractOperator(const CCompreFileAttributeDataMap& map)
        : m_map(map) {}
    VRAX_IMPLEMENT_REFCOUNT(CCompreFileAttributeExtractOperator)

    std::uint16_t GetKind() const override { return OVFILE_ATTR_COMPRESS; }
    // The lookup uses the item's fileId. It fails for a record that carried no compression block,
    // and extraction then stops with a format error at that item.
    void GetData(std::uint64_t fileId, CFileExtractorData& item) const override {
        const auto found = m_map.find(fileId);
        if (found == m_map.end()) {
            ThrowException(OVFILE_E_FORMAT);
        }
        item.storedSize = found->second;
    }
    const CItemPathNode* MakePath(std::uint64_t, CItemPathTree&) const override { return nullptr; }

private:
    const CCompreFileAttributeDataMap& m_map;
};

} // namespace

void CCompressCustomFileAttributeUtility::GetKinds(std::vector<std::uint16_t>& kinds) const {
    // The inner kinds are added first, so the compression kind always ends up last in the list.
    if (m_inner) {
        m_inner->GetKinds(kinds);
    }
    kinds.push_back(OVFILE_ATTR_COMPRESS);
}

ICustomFileAttributeDataMap*
CCompressCustomFileAttributeUtility::CreateDataMap(std::uint16_t kind) {
    if (kind == OVFILE_ATTR_COMPRESS) {
        return utility::CreateObject<CCompreMap>(kind);
    }
    return m_inner ? m_inner->CreateDataMap(kind) : nullptr;
}

ICustomFileAttributeBlockParser*
CCompressCustomFileAttributeUtility::CreateBlockParser(std::uint16_t kind,
                                                       ICustomFileAttributeDataMap* map) {
    if (kind == OVFILE_ATTR_COMPRESS) {
        CCompreMap* compre = AsCompreMap(kind, map);
        // A null map, or a map of another kind, yields null instead of a parser.
        return compre != nullptr
                   ? utility::CreateObject<CCompreFileAttributeBlockParser>(compre->data)
                   : nullptr;
    }
    return m_inner ? m_inner->CreateBlockParser(kind, map) : nullptr;
}

ICustomFileAttributeDataExtractOperator* CCompressCustomFileAttributeUtility::CreateExtractOperator(
    std::uint16_t kind, const CFileAttributeBlockDataMap& general,
    ICustomFileAttributeDataMap* map) {
    if (kind == OVFILE_ATTR_COMPRESS) {
        CCompreMap* compre = AsCompreMap(kind, map);
        return compre != nullptr
                   ? utility::CreateObject<CCompreFileAttributeExtractOperator>(compre->data)
                   : nullptr;
    }
    return m_inner ? m_inner->CreateExtractOperator(kind, general, map) : nullptr;
}

} // namespace VRAXLibV3::OVFile
