#include "library/container/body/CFileArchiveBlockEncCompreBodyExtractor.h"

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

void CFileArchiveBlockEncCompreBodyExtractor::CheckBody(const CFileExtractorData& item) {
    const std::uint64_t stored = item.storedSize.value_or(0);
    if (stored == 0 || stored > UINT64_MAX / OVFILE_MAX_INFLATE_RATIO - 1) {
        ThrowException(OVFILE_E_FORMAT);
    }
    CheckRange(item.general->bodyOffset, RoundUp(stored, m_keyData.blockSize));
    if (item.FileSize() > (stored + 1) * OVFILE_MAX_INFLATE_RATIO) {
        ThrowException(OVFILE_E_FORMAT);
    }
}

void CFileArchiveBlockEncCompreBodyExtractor::ExtractBody(
    const CFileExtractorData& item, CFileArchiveBlockBodyExtractorFileWriter& file) {
    CContentCipher cipher = BeginBody(item);
    const std::uint64_t stored = item.storedSize.value_or(0);
    const std::uint64_t size = item.FileSize();
    const std::size_t chunk = m_readAhead.ChunkSize();
    // Decrypted input goes through the working buffer, inflated output into the ring chunks.
    auto produce = [&](CFileArchiveBlockBodyReadAhead& ring) {
        m_inflater.Reset();
        std::uint64_t remaining = stored;
        std::uint64_t left = size; // bytes the file may still take
        const std::uint8_t* in = nullptr;
        std::size_t inSize = 0;
        bool end = false;
        while (!end) {
            std::uint8_t* const first = ring.Acquire();
            std::uint8_t* out = first;
            std::size_t room = chunk;
            while (room != 0 && !end) {
                if (inSize == 0 && remaining != 0) {
                    const std::size_t keep =
                        ReadPiece(cipher, remaining, m_buffer.data(), m_buffer.size());
                    remaining -= keep;
                    in = m_buffer.data();
                    inSize = keep;
                }
                end = m_inflater.Inflate(in, inSize, out, room, remaining == 0);
            }
            const auto produced = static_cast<std::size_t>(out - first);
            if (produced > left) {
                ThrowException(OVFILE_E_FORMAT); // more than fileSize bytes
            }
            left -= produced;
            if (end && left != 0) {
                ThrowException(OVFILE_E_FORMAT); // fewer than fileSize bytes
            }
            if (produced != 0) {
                ring.Publish(produced);
            }
        }
    };
    m_readAhead.Run(
        produce, [&](const std::uint8_t* data, std::size_t n) { file.Write(item, data, n); },
        size <= chunk && stored <= m_buffer.size());
}

} // namespace VRAXLibV3::OVFile
