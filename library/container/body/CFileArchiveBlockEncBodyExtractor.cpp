/*
 * Decrypts type 18 bodies on the pipeline's worker. BeginBody keys the cipher once and only
 * restarts it with a new IV for later bodies. DecodeBody fills the pipeline's room piece by piece
 * through ReadPiece. ReadPiece reads whole cipher blocks via ReadBody and decrypts them, on two
 * threads when the piece is large and the cipher slow.
 */
#include "library/container/body/CFileArchiveBlockEncBodyExtractor.h"

#include <algorithm>
#include <cstring>
#include <thread>

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

namespace {

// A piece shorter than this is not worth a second thread.
constexpr std::size_t MIN_SPLIT = 64 * 1024;
// Small bodies lie one after the other: they are read this much at a time.
constexpr std::size_t READ_AHEAD = 256 * 1024;

} // namespace

CFileArchiveBlockEncBodyExtractor::~CFileArchiveBlockEncBodyExtractor() {
    // Stops the worker while the cipher and read-ahead members it uses still exist; the pipeline
    // itself belongs to the base class and outlives them.
    StopPipeline();
}

void CFileArchiveBlockEncBodyExtractor::CheckBody(const CFileExtractorData& item) {
    const std::uint64_t size = item.FileSize();
    // Guards the round-up below: a size within one block of UINT64_MAX would wrap to a small
    // padded length.
    if (size > UINT64_MAX - m_keyData.blockSize) {
        ThrowException(OVFILE_E_FORMAT);
    }
    CheckRange(item.general->bodyOffset, RoundUp(size, m_keyData.blockSize));
}

CContentCipher& CFileArchiveBlockEncBodyExtractor::BeginBody(const CFileExtractorData& item) {
    std::uint8_t iv[8];
    std::uint64_t id = item.general->fileId;
    // The IV is fileId in little-endian order: fileId 0x0102 gives bytes 02 01 00 00 00 00 00 00.
    for (auto& byte : iv) {
        byte = static_cast<std::uint8_t>(id);
        id >>= 8;
    }
    m_position = item.general->bodyOffset;
    if (!m_cipher) {
        m_cipher = std::make_unique<CContentCipher>(m_keyData, m_contentKey, iv, sizeof iv);
        if (m_cipher->IsSlow() && std::thread::hardware_concurrency() > 1) {
            m_decrypter = std::make_unique<CPartRunnerThread>();
        }
    } else {
        m_cipher->Restart(iv, sizeof iv);
    }
    return *m_cipher;
}

void CFileArchiveBlockEncBodyExtractor::ReadBody(std::uint8_t* to, std::size_t size) {
    const std::uint64_t end = m_file.GetSize();
    // Pieces larger than half the read-ahead buffer, and pieces reaching past the file's end, are
    // read straight from the file.
    if (size > READ_AHEAD / 2 || m_position > end || end - m_position < size) {
        m_file.ReadAt(m_position, to, static_cast<std::uint32_t>(size));
    } else {
        // Refills when the piece is not wholly inside the buffered window. The refill starts at
        // the piece and reads at least its size, since the end check above passed, so the copy
        // below stays in range.
        if (m_position < m_aheadStart || m_position + size > m_aheadStart + m_aheadSize) {
            if (!m_ahead) {
                m_ahead = std::make_unique_for_overwrite<std::uint8_t[]>(READ_AHEAD);
            }
            m_aheadStart = m_position;
            m_aheadSize = 0;
            const auto want =
                static_cast<std::size_t>(std::min<std::uint64_t>(READ_AHEAD, end - m_position));
            m_file.ReadAt(m_position, m_ahead.get(), static_cast<std::uint32_t>(want));
            m_aheadSize = want;
        }
        std::memcpy(to, m_ahead.get() + (m_position - m_aheadStart), size);
    }
    m_position += size;
}

std::size_t CFileArchiveBlockEncBodyExtractor::ReadPiece(CContentCipher& cipher,
                                                         std::uint64_t remaining, std::uint8_t* to,
                                                         std::size_t capacity) {
    std::size_t read = capacity;
    std::size_t keep = read;
    if (remaining < capacity) {
        keep = static_cast<std::size_t>(remaining);
        // On the last piece whole blocks are read and decrypted, but only the remaining bytes are
        // kept: remaining 20 with block size 16 reads 32 and keeps 20.
        read = static_cast<std::size_t>(RoundUp(remaining, m_keyData.blockSize));
    }
    ReadBody(to, read);
    if (m_decrypter && read >= MIN_SPLIT) {
        cipher.Decrypt(to, read, *m_decrypter);
    } else {
        cipher.Decrypt(to, read);
    }
    return keep;
}

void CFileArchiveBlockEncBodyExtractor::DecodeBody(const CFileExtractorData& item,
                                                   CBodyDecodePipeline& pipeline) {
    CContentCipher& cipher = BeginBody(item);
    const std::uint32_t bs = m_keyData.blockSize;
    for (std::uint64_t remaining = item.FileSize(); remaining != 0;) {
        std::size_t room = 0;
        std::uint8_t* to = pipeline.Room(bs, room);
        // Room is requested for at least one block and trimmed down to whole blocks. The loop ends
        // once all fileSize bytes are committed.
        const std::size_t keep = ReadPiece(cipher, remaining, to, room / bs * bs);
        pipeline.Commit(keep);
        remaining -= keep;
    }
}

} // namespace VRAXLibV3::OVFile
