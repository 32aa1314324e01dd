#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "library/container/body/CFileArchiveBlockBodyExtractor.h"
#include "library/container/body/CPartRunnerThread.h"
#include "library/container/read/CContentCipher.h"
#include "library/crypto/keyblock/CEncodeInfoData.h"

namespace VRAXLibV3::OVFile {

// Bodies of archive type 18: fileSize bytes, one CBC chain per body with the fileId as IV.
// Bodies are read and decrypted on the pipeline's worker into chunks of 64 working buffers
// while the calling thread writes; written events still report at most one working buffer
// each. A cipher slower than the write decrypts each chunk on two threads.
class CFileArchiveBlockEncBodyExtractor : public CFileArchiveBlockBodyExtractor {
public:
    // The buffer's length must be a multiple of the block size.
    CFileArchiveBlockEncBodyExtractor(const CInputs& inputs, const CEncodeInfoData& keyData,
                                      const std::vector<std::uint8_t>& contentKey,
                                      std::vector<std::uint8_t>& buffer)
        : CFileArchiveBlockBodyExtractor(inputs), m_keyData(keyData), m_contentKey(contentKey),
          m_buffer(buffer) {}
    ~CFileArchiveBlockEncBodyExtractor() override;

    static constexpr std::size_t CHUNK_BUFFERS = 64;

protected:
    void CheckBody(const CFileExtractorData& item) override;
    void DecodeBody(const CFileExtractorData& item, CBodyDecodePipeline& pipeline) override;
    std::size_t ChunkSize() const override { return m_buffer.size() * CHUNK_BUFFERS; }

    // The body's cipher chain, positioned at its first byte (worker only).
    CContentCipher& BeginBody(const CFileExtractorData& item);
    // Reads and decrypts the next piece of a body with `remaining` bytes left into `to`, at
    // most `capacity` bytes (a multiple of the block size); returns how many of them are body
    // (the rest is padding).
    std::size_t ReadPiece(CContentCipher& cipher, std::uint64_t remaining, std::uint8_t* to,
                          std::size_t capacity);
    // Reads the next size bytes of the body into to; small pieces come from a buffer read
    // ahead over the bodies that follow.
    void ReadBody(std::uint8_t* to, std::size_t size);

    const CEncodeInfoData& m_keyData;
    const std::vector<std::uint8_t>& m_contentKey;
    std::vector<std::uint8_t>& m_buffer;

private:
    std::unique_ptr<CContentCipher> m_cipher;       // keyed once, restarted per body
    std::unique_ptr<CPartRunnerThread> m_decrypter; // the second thread of a slow cipher
    std::uint64_t m_position = 0;                   // of the body's next piece in the file
    std::unique_ptr<std::uint8_t[]> m_ahead; // file bytes read ahead for small pieces (not zeroed)
    std::uint64_t m_aheadStart = 0;
    std::size_t m_aheadSize = 0;
};

} // namespace VRAXLibV3::OVFile
