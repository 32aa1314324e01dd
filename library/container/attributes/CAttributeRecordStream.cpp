#include "library/container/attributes/CAttributeRecordStream.h"

#include <algorithm>
#include <cstring>

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

namespace {

constexpr std::uint32_t RECORD_LENGTH_SIZE = 4;
// The first piece read after a seek: enough for most records, far less than a window.
constexpr std::size_t SEEK_PIECE = 512;

std::uint32_t ReadLength(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
           static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

} // namespace

CAttributeRecordStream::CAttributeRecordStream(CLockedFileReader& reader,
                                               const CFileArchiveBlockData& archive,
                                               const CEncodeInfoData& keyData,
                                               const std::vector<std::uint8_t>& contentKey,
                                               ICustomFileAttributeUtility& utility,
                                               std::size_t bufferSize)
    : CAttributeKindSet(utility),
      CFileArchiveBlockIndexParser(reader.Reader(), General(), Parsers()), m_file(reader),
      m_archive(archive), m_keyData(keyData), m_contentKey(contentKey), m_buffer(bufferSize) {}

void CAttributeRecordStream::Rewind() {
    const std::uint32_t bs = m_keyData.blockSize;
    if (bs == 0 || m_buffer.empty() || m_buffer.size() % bs != 0) {
        ThrowException(OVFILE_E_FORMAT);
    }
    if (!m_cipher) {
        m_cipher = std::make_unique<CContentCipher>(m_keyData, m_contentKey);
    } else {
        const std::vector<std::uint8_t> zero(bs, 0);
        m_cipher->Restart(zero.data(), bs);
    }
    m_base = 0;
    m_fill = 0;
    m_position = 0;
    m_skip = 0;
    m_limit = 0;
    m_paddedLeft = 0;
    m_dataLeft = 0;
    const std::uint64_t attributeSize = m_archive.attributeSize;
    if (attributeSize == 0) {
        return;
    }
    if (attributeSize > UINT64_MAX - bs) {
        ThrowException(OVFILE_E_FORMAT);
    }
    // The whole part must lie in the file before any of it is read.
    const std::uint64_t padded = RoundUp(attributeSize, bs);
    const std::uint64_t fileSize = m_file.GetSize();
    if (m_archive.dataOffset >= fileSize || padded > fileSize - m_archive.dataOffset) {
        ThrowException(OVFILE_E_FORMAT);
    }
    m_next = m_archive.dataOffset;
    m_paddedLeft = padded;
    m_dataLeft = attributeSize;
}

void CAttributeRecordStream::Refill() {
    const std::size_t carried = m_fill - m_position;
    if (m_position != 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_position, carried);
        m_base += m_position;
        m_fill = carried;
        m_position = 0;
    }
    const std::uint32_t bs = m_keyData.blockSize;
    std::size_t space = m_buffer.size() - m_fill;
    space -= space % bs;
    if (space == 0) {
        ThrowException(OVFILE_E_FORMAT); // a record larger than the window
    }
    if (m_limit != 0) {
        space = std::min(space, m_limit);
        m_limit = 0;
    }
    const auto piece = static_cast<std::size_t>(std::min<std::uint64_t>(space, m_paddedLeft));
    std::uint8_t* at = m_buffer.data() + m_fill;
    m_file.ReadAt(m_next, at, static_cast<std::uint32_t>(piece));
    m_cipher->Decrypt(at, piece);
    m_next += piece;
    m_paddedLeft -= piece;
    const auto data = static_cast<std::size_t>(std::min<std::uint64_t>(piece, m_dataLeft));
    m_dataLeft -= data;
    m_fill += data;
    if (m_skip != 0) {
        m_position = std::min(m_skip, m_fill);
        m_skip = 0;
    }
}

bool CAttributeRecordStream::Next() {
    for (;;) {
        const std::size_t available = m_fill - m_position;
        if (available >= RECORD_LENGTH_SIZE) {
            const std::uint8_t* at = m_buffer.data() + m_position;
            const std::uint32_t length = ReadLength(at);
            if (length < RECORD_LENGTH_SIZE) {
                ThrowException(OVFILE_E_FORMAT);
            }
            if (available >= length) {
                m_offset = m_base + m_position;
                ClearValues();
                ParseRecord(at + RECORD_LENGTH_SIZE, length - RECORD_LENGTH_SIZE);
                m_position += length;
                return true;
            }
        }
        if (m_paddedLeft == 0) {
            if (available != 0) {
                ThrowException(OVFILE_E_FORMAT); // the part ends inside a record
            }
            return false;
        }
        Refill();
    }
}

void CAttributeRecordStream::Seek(std::uint64_t offset) {
    if (offset >= m_base && offset - m_base < m_fill) {
        m_position = static_cast<std::size_t>(offset - m_base);
        return;
    }
    if (offset >= m_archive.attributeSize) {
        ThrowException(OVFILE_E_FORMAT);
    }
    // CBC: the piece's chain starts from the cipher block before it (zero at the start).
    const std::uint32_t bs = m_keyData.blockSize;
    const std::uint64_t start = offset - offset % bs;
    std::vector<std::uint8_t> iv(bs, 0);
    if (start != 0) {
        m_file.ReadAt(m_archive.dataOffset + start - bs, iv.data(), bs);
    }
    m_cipher->Restart(iv.data(), bs);
    m_next = m_archive.dataOffset + start;
    m_paddedLeft = RoundUp(m_archive.attributeSize, bs) - start;
    m_dataLeft = m_archive.attributeSize - start;
    m_base = start;
    m_fill = 0;
    m_position = 0;
    m_skip = static_cast<std::size_t>(offset - start);
    m_limit = static_cast<std::size_t>(RoundUp(SEEK_PIECE, bs));
}

void CAttributeRecordStream::Parse() {
    Rewind();
    while (Next()) {
    }
}

void CAttributeRecordStream::Index(CAttributeIndex& index) {
    index.Clear(false);
    Rewind();
    while (Next()) {
        if (!index.Add(Entry(), m_offset)) {
            // Out of order: every record's place is needed for the walk.
            index.Clear(true);
            Rewind();
            while (Next()) {
                index.Add(Entry(), m_offset);
            }
            break;
        }
    }
    index.Finish();
    m_walked = 0;
}

bool CAttributeRecordStream::NextItem(const CAttributeIndex& index) {
    if (m_walked == index.Count()) {
        return false;
    }
    if (m_walked == 0) {
        Rewind();
    }
    if (index.HasPlaces()) {
        const CAttributeIndex::CPlace& place = index.Places()[m_walked];
        Seek(place.offset);
        if (!Next() || Entry().fileId != place.fileId) {
            ThrowException(OVFILE_E_FORMAT);
        }
    } else if (!Next() || (m_walked != 0 && Entry().fileId <= m_lastId)) {
        ThrowException(OVFILE_E_FORMAT);
    }
    m_lastId = Entry().fileId;
    ++m_walked;
    return true;
}

} // namespace VRAXLibV3::OVFile
