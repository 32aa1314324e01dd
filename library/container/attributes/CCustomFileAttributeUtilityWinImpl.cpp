/*
 * Factory for the Windows attribute kind alone. It reports that single kind and creates its map,
 * block parser and extract operator, returning null for any other kind. The parser fills the map's
 * data, and the operator reads that same data together with the general map. Both must therefore
 * receive the map created here.
 */
#include "library/container/attributes/CCustomFileAttributeUtilityWinImpl.h"

#include "library/container/attributes/CWinFileAttributeBlockParser.h"
#include "library/container/attributes/CWinFileAttributeExtractOperator.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/utility/CreateObject.h"

namespace VRAXLibV3::OVFile {

namespace {

using CWinMap = TCustomFileAttributeDataMap<CWinFileAttributeData>;

// The map as the Windows kind's own, or null.
CWinMap* AsWinMap(std::uint16_t kind, ICustomFileAttributeDataMap* map) {
    // Both the requested kind and the map's own kind must match before the map is cast down to the
    // Windows type.
    if (kind != OVFILE_ATTR_WIN || map == nullptr || map->GetKind() != OVFILE_ATTR_WIN) {
        return nullptr;
    }
    return static_cast<CWinMap*>(map);
}

} // namespace

void CCustomFileAttributeUtilityWinImpl::GetKinds(std::vector<std::uint16_t>& kinds) const {
    kinds.push_back(OVFILE_ATTR_WIN);
}

ICustomFileAttributeDataMap* CCustomFileAttributeUtilityWinImpl::CreateDataMap(std::uint16_t kind) {
    return kind == OVFILE_ATTR_WIN ? utility::CreateObject<CWinMap>(kind) : nullptr;
}

ICustomFileAttributeBlockParser*
CCustomFileAttributeUtilityWinImpl::CreateBlockParser(std::uint16_t kind,
                                                      ICustomFileAttributeDataMap* map) {
    CWinMap* win = AsWinMap(kind, map);
    return win != nullptr ? utility::CreateObject<CWinFileAttributeBlockParser>(win->data)
                          : nullptr;
}

ICustomFileAttributeDataExtractOperator*
CCustomFileAttributeUtilityWinImpl::CreateExtractOperator(std::uint16_t kind,
                                                          const CFileAttributeBlockDataMap& general,
                                                          ICustomFileAttributeDataMap* map) {
    CWinMap* win = AsWinMap(kind, map);
    // Unlike the compression operator, this operator also receives the general map, which is
    // passed through unchanged.
    return win != nullptr
               ? utility::CreateObject<CWinFileAttributeExtractOperator>(general, win->data)
               : nullptr;
}

} // namespace VRAXLibV3::OVFile
