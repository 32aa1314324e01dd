#pragma once
#include <cstdint>
#include <vector>

#include "library/container/attributes/CFileAttributeBlockParser.h"
#include "library/container/attributes/ICustomFileAttributeBlockParser.h"
#include "library/container/attributes/ICustomFileAttributeDataExtractOperator.h"
#include "library/container/attributes/ICustomFileAttributeDataMap.h"
#include "library/container/attributes/ICustomFileAttributeUtility.h"
#include "library/container/format/CFileAttributeBlockData.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// The general map and the custom kinds of an archive type (a map, a parser and an extract
// operator each) for one reader of the attribute part. A kind named twice is
// OVFILE_E_INTERNAL; a kind without its parser or operator is OVFILE_E_FORMAT.
class CAttributeKindSet : private utility::noncopyable {
public:
    using ParserList = std::vector<ICustomFileAttributeBlockParser*>;
    using OperatorList = std::vector<ICustomFileAttributeDataExtractOperator*>;

    explicit CAttributeKindSet(ICustomFileAttributeUtility& utility);

    CFileAttributeBlockParser& General() { return m_general; }
    const ParserList& Parsers() const { return m_parserList; }
    const OperatorList& Operators() const { return m_operatorList; }
    const CFileAttributeBlockDataMap& Items() const { return m_items; }
    // Drops every value held (general and custom).
    void ClearValues();

private:
    CFileAttributeBlockDataMap m_items;
    CFileAttributeBlockParser m_general{m_items};
    std::vector<utility::CObjectRelease<ICustomFileAttributeDataMap*>> m_maps;
    std::vector<utility::CObjectRelease<ICustomFileAttributeBlockParser*>> m_parsers;
    std::vector<utility::CObjectRelease<ICustomFileAttributeDataExtractOperator*>> m_operators;
    ParserList m_parserList;
    OperatorList m_operatorList;
};

} // namespace VRAXLibV3::OVFile
