#pragma once
#include <cstddef>
#include <cstdint>

#include "app/crypto/IStreamReader.h"

namespace IO {

// Reads a memory block it does not own, from a position that only moves forward.
class CMemoryStreamReader final : public IStreamReader {
public:
    CMemoryStreamReader(const void* data, std::size_t size)
        : m_data(static_cast<const std::uint8_t*>(data)), m_size(data != nullptr ? size : 0) {}

    std::size_t Read(void* buffer, std::size_t length) override;

    std::size_t GetRemaining() const { return m_size - m_position; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

} // namespace IO
