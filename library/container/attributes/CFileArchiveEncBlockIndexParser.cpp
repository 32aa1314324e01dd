/*
 * Reads the encrypted attribute part in window-sized pieces and decrypts each piece in place. The
 * decrypted bytes go to ParseRecords, and any incomplete record is moved to the front of the
 * window so that the next piece is appended behind it. One cipher object decrypts every piece in
 * file order.
 */
#include "library/container/attributes/CFileArchiveEncBlockIndexParser.h"

#include <algorithm>
#include <cstring>

#include "library/container/format/CException.h"
#include "library/container/read/CContentCipher.h"

namespace VRAXLibV3::OVFile {

void CFileArchiveEncBlockIndexParser::Parse() {
    const std::uint32_t bs = m_keyData.blockSize;
    if (bs == 0 || m_buffer.empty() || m_buffer.size() % bs != 0) {
        ThrowException(OVFILE_E_FORMAT);
    }
    CContentCipher cipher(m_keyData, m_contentKey);
    const std::uint64_t attributeSize = m_archive.attributeSize;
    if (attributeSize == 0) {
        return;
    }
    // Keeps RoundUp from wrapping past UINT64_MAX.
    if (attributeSize > UINT64_MAX - bs) {
        ThrowException(OVFILE_E_FORMAT);
    }
    // The whole part must lie in the file before any of it is read.
    std::uint64_t padded = RoundUp(attributeSize, bs);
    const std::uint64_t fileSize = m_reader.GetSize();
    if (m_archive.dataOffset >= fileSize || padded > fileSize - m_archive.dataOffset) {
        ThrowException(OVFILE_E_FORMAT);
    }
    m_reader.Seek(static_cast<std::int64_t>(m_archive.dataOffset), FILE_SEEK_BEGIN);

    std::uint64_t data = attributeSize;
    std::size_t carried = 0;
    while (padded > 0) {
        std::size_t space = m_buffer.size() - carried;
        // The space is kept a multiple of bs so that each read covers whole blocks. For example, a
        // 4096-byte window with bs 16 and 10 carried bytes leaves 4086, which rounds down to 4080.
        space -= space % bs;
        if (space == 0) {
            ThrowException(OVFILE_E_FORMAT); // a record larger than the buffer
        }
        const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(space, padded));
        std::uint8_t* at = m_buffer.data() + carried;
        m_reader.Read(at, static_cast<std::uint32_t>(chunk));
        cipher.Decrypt(at, chunk);
        // Padding in the last piece is decrypted but never parsed. For example, attributeSize 100
        // with bs 16 gives 112 padded bytes, and only 100 of them reach ParseRecords.
        const auto dataBytes = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, data));
        data -= dataBytes;
        padded -= chunk;

        const std::size_t available = carried + dataBytes;
        const std::size_t consumed = ParseRecords(m_buffer.data(), available);
        carried = available - consumed;
        if (carried != 0 && consumed != 0) {
            std::memmove(m_buffer.data(), m_buffer.data() + consumed, carried);
        }
    }
    if (carried != 0) {
        ThrowException(OVFILE_E_FORMAT); // the part ends inside a record
    }
}

} // namespace VRAXLibV3::OVFile
