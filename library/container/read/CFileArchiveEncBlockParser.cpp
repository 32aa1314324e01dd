/*
 * Parses the encrypted archive block entry. The payload is copied, decrypted in CBC with the
 * content key and no IV given, and the MD5 of the leading fields is compared with the digest
 * stored after them. The three qwords are read only when the digest matches, and m_data is
 * assigned last, so a failure leaves it as it was.
 */
#include "library/container/read/CFileArchiveEncBlockParser.h"

#include "library/container/format/CException.h"
#include "library/container/format/OVFileBlockType.h"
#include "library/container/read/CBufferReaderImpl.h"
#include "library/container/read/CContentCipher.h"
#include "library/crypto/hash/CFactory.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::OVFile {

CFileArchiveEncBlockParser::CFileArchiveEncBlockParser(const CFileIndexData& block,
                                                       const CEncodeInfoData& keyData,
                                                       const std::vector<std::uint8_t>& contentKey,
                                                       CFileArchiveBlockData& data)
    : CFileArchiveEncBlockParser(OVFILE_BLOCK_ARCHIVE_ENC, block, keyData, contentKey, data) {}

CFileArchiveEncBlockParser::CFileArchiveEncBlockParser(std::uint16_t type,
                                                       const CFileIndexData& block,
                                                       const CEncodeInfoData& keyData,
                                                       const std::vector<std::uint8_t>& contentKey,
                                                       CFileArchiveBlockData& data)
    : CFileArchiveBlockParser(type, block, data), m_keyData(keyData), m_contentKey(contentKey) {}

void CFileArchiveEncBlockParser::Parse() {
    CheckType();
    const std::size_t size = m_block.payload.size();
    const std::uint32_t bs = m_keyData.blockSize;
    // The sizes are checked before decrypting: a payload shorter than MIN_SIZE cannot hold the
    // fields and digest, and one that is not whole blocks would make Decrypt throw a cipher error
    // instead of OVFILE_E_FORMAT.
    if (bs == 0 || size < CFileArchiveBlockData::MIN_SIZE || size % bs != 0) {
        ThrowException(OVFILE_E_FORMAT);
    }
    std::vector<std::uint8_t> plain(m_block.payload);
    CContentCipher cipher(m_keyData, m_contentKey);
    cipher.Decrypt(plain.data(), plain.size());

    utility::CObjectRelease<Hash::IHash*> md5(Hash::CFactory::NewMD5());
    std::vector<std::uint8_t> digest;
    // A hash failure counts as internal, not a format fault; only the comparison below judges the
    // data.
    if (!Hash::ComputeDigest(md5.Get(), plain.data(), CFileArchiveBlockData::FIELDS_SIZE, digest) ||
        digest.size() != CFileArchiveBlockData::DIGEST_SIZE) {
        ThrowException(OVFILE_E_INTERNAL);
    }
    if (!utility::EqualConstantTime(digest.data(),
                                    plain.data() + CFileArchiveBlockData::FIELDS_SIZE,
                                    CFileArchiveBlockData::DIGEST_SIZE)) {
        ThrowException(OVFILE_E_FORMAT);
    }
    CBufferReaderImpl reader(plain.data(), CFileArchiveBlockData::FIELDS_SIZE);
    CFileArchiveBlockData data;
    reader.ReadQword(data.dataOffset);
    reader.ReadQword(data.dataSize);
    reader.ReadQword(data.attributeSize);
    m_data = data;
}

} // namespace VRAXLibV3::OVFile
