#include "library/container/read/CLockedFileReader.h"

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

void CLockedFileReader::ReadAt(std::uint64_t position, void* buffer, std::uint32_t size) {
    if (position > m_size) {
        ThrowException(OVFILE_E_FORMAT);
    }
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (position != m_next) {
        m_next = UINT64_MAX;
        m_reader.Seek(static_cast<std::int64_t>(position), FILE_SEEK_BEGIN);
    }
    m_next = UINT64_MAX; // unknown until the read succeeds
    m_reader.Read(buffer, size);
    m_next = position + size;
}

} // namespace VRAXLibV3::OVFile
