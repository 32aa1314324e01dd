#pragma once
#include <cstdint>
#include <vector>

#include "library/container/body/CFileArchiveBlockBodyExtractor.h"
#include "library/container/body/CFileArchiveBlockBodyReadAhead.h"
#include "library/container/read/CContentCipher.h"
#include "library/crypto/keyblock/CEncodeInfoData.h"

namespace VRAXLibV3::OVFile {

// Bodies of archive type 18: fileSize bytes, one CBC chain per body with the fileId as IV.
// A body is read and decrypted on a worker thread into a ring of chunks of 64 working buffers
// while the calling thread writes the previous chunk; written events still report at most
// one working buffer each. A body of one chunk is done on the calling thread.
class CFileArchiveBlockEncBodyExtractor : public CFileArchiveBlockBodyExtractor {
public:
    // The buffer's length must be a multiple of the block size.
    CFileArchiveBlockEncBodyExtractor(const CInputs& inputs, const CEncodeInfoData& keyData,
                                      const std::vector<std::uint8_t>& contentKey,
                                      std::vector<std::uint8_t>& buffer)
        : CFileArchiveBlockBodyExtractor(inputs), m_keyData(keyData), m_contentKey(contentKey),
          m_buffer(buffer), m_readAhead(buffer.size() * READ_AHEAD_BUFFERS, READ_AHEAD_CHUNKS) {}

    static constexpr std::size_t READ_AHEAD_BUFFERS = 64;
    static constexpr std::size_t READ_AHEAD_CHUNKS = 4;

protected:
    void CheckBody(const CFileExtractorData& item) override;
    void ExtractBody(const CFileExtractorData& item,
                     CFileArchiveBlockBodyExtractorFileWriter& file) override;

    // The body's cipher chain, positioned at its first byte.
    CContentCipher BeginBody(const CFileExtractorData& item);
    // Reads and decrypts the next piece of a body with `remaining` bytes left into `to`, at
    // most `capacity` bytes (a multiple of the block size); returns how many of them are body
    // (the rest is padding).
    std::size_t ReadPiece(CContentCipher& cipher, std::uint64_t remaining, std::uint8_t* to,
                          std::size_t capacity);

    const CEncodeInfoData& m_keyData;
    const std::vector<std::uint8_t>& m_contentKey;
    std::vector<std::uint8_t>& m_buffer;
    CFileArchiveBlockBodyReadAhead m_readAhead;
};

} // namespace VRAXLibV3::OVFile
