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

void CFileArchiveBlockEncCompreBodyExtractor::DecodeBody(const CFileExtractorData& item,
                                                         CBodyDecodePipeline& pipeline) {
    CContentCipher& cipher = BeginBody(item);
    m_inflater.Reset();
    // Decrypted input goes through a buffer of a quarter chunk (few reads, and long enough to
    // split a slow cipher's work), inflated output into the pipeline.
    if (m_input.empty()) {
        m_input.resize(ChunkSize() / 4);
    }
    std::uint64_t remaining = item.storedSize.value_or(0);
    std::uint64_t left = item.FileSize(); // bytes the file may still take
    const std::uint8_t* in = nullptr;
    std::size_t inSize = 0;
    for (bool end = false; !end;) {
        if (inSize == 0 && remaining != 0) {
            const std::size_t keep = ReadPiece(cipher, remaining, m_input.data(), m_input.size());
            remaining -= keep;
            in = m_input.data();
            inSize = keep;
        }
        std::size_t room = 0;
        std::uint8_t* const first = pipeline.Room(1, room);
        std::uint8_t* out = first;
        end = m_inflater.Inflate(in, inSize, out, room, remaining == 0);
        const auto produced = static_cast<std::size_t>(out - first);
        if (produced > left) {
            ThrowException(OVFILE_E_FORMAT); // more than fileSize bytes
        }
        left -= produced;
        if (end && left != 0) {
            ThrowException(OVFILE_E_FORMAT); // fewer than fileSize bytes
        }
        pipeline.Commit(produced);
    }
}

} // namespace VRAXLibV3::OVFile
