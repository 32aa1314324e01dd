/*
 * Reads a block held in memory by moving a position forward. Every read goes through Consume,
 * which refuses to go past the end with OVFILE_E_FORMAT, so a short block shows up as a format
 * error.
 */
#include "library/container/read/CBufferReaderImpl.h"

#include <cstring>

#include "library/container/format/CException.h"

namespace VRAXLibV3::OVFile {

void CBufferReaderImpl::Init(const void* data, std::size_t size) {
    m_data = static_cast<const std::uint8_t*>(data);
    // A null buffer gives an empty reader whatever size says, so the first nonzero read throws.
    m_size = data != nullptr ? size : 0;
    m_position = 0;
}

const std::uint8_t* CBufferReaderImpl::Consume(std::size_t size) {
    if (size > GetRemaining()) {
        ThrowException(OVFILE_E_FORMAT);
    }
    const std::uint8_t* at = m_data + m_position;
    m_position += size;
    return at;
}

void CBufferReaderImpl::Read(void* buffer, std::uint32_t size) {
    const std::uint8_t* at = Consume(size);
    if (size != 0) {
        std::memcpy(buffer, at, size);
    }
}

void CBufferReaderImpl::ReadRest(std::vector<std::uint8_t>& out) {
    const std::size_t rest = GetRemaining();
    const std::uint8_t* at = Consume(rest);
    out.assign(at, at + rest);
}

} // namespace VRAXLibV3::OVFile
