#include "library/container/read/COffsetFileReader.h"

#include "library/container/format/CException.h"
#include "library/file/IFile.h"

namespace VRAXLibV3::OVFile {

COffsetFileReader::COffsetFileReader(IFileReader* inner, std::uint64_t base, std::uint64_t length)
    : m_base(base), m_length(length) {
    m_inner.Share(inner);
    if (!m_inner) {
        ThrowException(OVFILE_E_INTERNAL);
    }
}

void COffsetFileReader::Open(const std::wstring& path) {
    m_inner->Open(path);
    const std::uint64_t size = m_inner->GetSize();
    if (m_base > size || m_length > size - m_base) {
        m_inner->Close();
        ThrowException(OVFILE_E_FORMAT);
    }
    Rewind();
}

std::uint64_t COffsetFileReader::Tell() {
    const std::uint64_t at = m_inner->Tell();
    if (at < m_base) {
        ThrowException(OVFILE_E_FORMAT);
    }
    return at - m_base;
}

std::uint64_t COffsetFileReader::Seek(std::int64_t position, std::uint32_t method) {
    // Work out the target inside the window without overflowing either way.
    std::int64_t origin = 0;
    if (method == FILE_SEEK_CURRENT) {
        origin = static_cast<std::int64_t>(Tell());
    } else if (method == FILE_SEEK_END) {
        origin = static_cast<std::int64_t>(m_length);
    }
    if ((position < 0 && -(position + 1) >= origin) ||
        (position > 0 && static_cast<std::uint64_t>(position) >= m_length)) {
        ThrowException(OVFILE_E_FORMAT);
    }
    const auto target = static_cast<std::uint64_t>(origin + position);
    if (target >= m_length) {
        ThrowException(OVFILE_E_FORMAT);
    }
    m_inner->Seek(static_cast<std::int64_t>(m_base + target), FILE_SEEK_BEGIN);
    return target;
}

void COffsetFileReader::Read(void* buffer, std::uint32_t size) {
    const std::uint64_t at = Tell();
    if (at > m_length || size > m_length - at) {
        ThrowException(OVFILE_E_FORMAT);
    }
    m_inner->Read(buffer, size);
}

} // namespace VRAXLibV3::OVFile
