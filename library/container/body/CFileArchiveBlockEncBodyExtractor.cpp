#include "library/container/body/CFileArchiveBlockEncBodyExtractor.h"

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

void CFileArchiveBlockEncBodyExtractor::CheckBody(const CFileExtractorData& item) {
    const std::uint64_t size = item.FileSize();
    if (size > UINT64_MAX - m_keyData.blockSize) {
        ThrowException(OVFILE_E_FORMAT);
    }
    CheckRange(item.general->bodyOffset, RoundUp(size, m_keyData.blockSize));
}

CContentCipher CFileArchiveBlockEncBodyExtractor::BeginBody(const CFileExtractorData& item) {
    std::uint8_t iv[8];
    std::uint64_t id = item.general->fileId;
    for (auto& byte : iv) {
        byte = static_cast<std::uint8_t>(id);
        id >>= 8;
    }
    m_reader.Seek(static_cast<std::int64_t>(item.general->bodyOffset), FILE_SEEK_BEGIN);
    return CContentCipher(m_keyData, m_contentKey, iv, sizeof iv);
}

std::size_t CFileArchiveBlockEncBodyExtractor::ReadPiece(CContentCipher& cipher,
                                                         std::uint64_t remaining, std::uint8_t* to,
                                                         std::size_t capacity) {
    std::size_t read = capacity;
    std::size_t keep = read;
    if (remaining < capacity) {
        keep = static_cast<std::size_t>(remaining);
        read = static_cast<std::size_t>(RoundUp(remaining, m_keyData.blockSize));
    }
    m_reader.Read(to, static_cast<std::uint32_t>(read));
    cipher.Decrypt(to, read);
    return keep;
}

void CFileArchiveBlockEncBodyExtractor::ExtractBody(
    const CFileExtractorData& item, CFileArchiveBlockBodyExtractorFileWriter& file) {
    CContentCipher cipher = BeginBody(item);
    const std::uint64_t size = item.FileSize();
    const std::size_t chunk = m_readAhead.ChunkSize();
    m_readAhead.Run(
        [&](CFileArchiveBlockBodyReadAhead& ring) {
            for (std::uint64_t remaining = size; remaining != 0;) {
                std::uint8_t* to = ring.Acquire();
                const std::size_t keep = ReadPiece(cipher, remaining, to, chunk);
                ring.Publish(keep);
                remaining -= keep;
            }
        },
        [&](const std::uint8_t* data, std::size_t n) { file.Write(item, data, n); }, size <= chunk);
}

} // namespace VRAXLibV3::OVFile
