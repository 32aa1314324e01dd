#pragma once
#include <cstdint>

#include "library/container/format/CFileHeaderData.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/crypto/keyblock/CEncodeInfoData.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// Reads the common head of a key block (key length, block size, cipher, chain mode) and
// keeps the rest as method bytes. The block must have the parser's type and a payload longer
// than the head; otherwise OVFILE_E_FORMAT. Checks nothing about the values.
class CFileEncKeyBlockParser : private utility::noncopyable {
public:
    void Parse();

protected:
    CFileEncKeyBlockParser(std::uint16_t type, const CFileIndexData& block, CEncodeInfoData& data)
        : m_type(type), m_block(block), m_data(data) {}

private:
    std::uint16_t m_type;
    const CFileIndexData& m_block;
    CEncodeInfoData& m_data;
};

// One parser per unlock method; they differ only in the block type they accept.
template <std::uint16_t Type> class TFileEncKeyBlockParser : public CFileEncKeyBlockParser {
public:
    static constexpr std::uint16_t TYPE = Type;
    TFileEncKeyBlockParser(const CFileIndexData& block, CEncodeInfoData& data)
        : CFileEncKeyBlockParser(Type, block, data) {}
};

using CFilePasswordEncKeyBlockParser = TFileEncKeyBlockParser<OVFILE_BLOCK_PASSWORD_KEY>;
using CFilePasswordLessEncKeyBlockParser = TFileEncKeyBlockParser<OVFILE_BLOCK_PASSWORDLESS_KEY>;
using CFilePublicKeyEncKeyBlockParser = TFileEncKeyBlockParser<OVFILE_BLOCK_PUBLIC_KEY>;
using CFileFileHashEncKeyBlockParser = TFileEncKeyBlockParser<OVFILE_BLOCK_FILE_HASH_KEY>;
using CFileMultiAuthEncKeyBlockParser = TFileEncKeyBlockParser<OVFILE_BLOCK_MULTI_AUTH_KEY>;

} // namespace VRAXLibV3::OVFile
