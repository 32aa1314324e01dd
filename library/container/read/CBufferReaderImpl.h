/*
 * A reader over bytes the caller holds. m_data, m_size and m_position describe a window, and Init
 * points it at new bytes and starts again from zero. GetRemaining and IsEnd rely on m_position
 * never passing m_size, which Consume ensures.
 */
#pragma once
#include "library/container/read/IReader.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::OVFile {

// Parsers build it on the stack over a block they hold; it never owns the bytes.
class CBufferReaderImpl final : public IBufferReader,
                                public utility::CObjectImpl<CBufferReaderImpl> {
public:
    CBufferReaderImpl() = default;
    CBufferReaderImpl(const void* data, std::size_t size) { Init(data, size); }
    VRAX_IMPLEMENT_REFCOUNT(CBufferReaderImpl)

    void Read(void* buffer, std::uint32_t size) override;
    void Init(const void* data, std::size_t size) override;
    void ReadRest(std::vector<std::uint8_t>& out) override;
    std::size_t GetRemaining() const override { return m_size - m_position; }
    bool IsEnd() const override { return m_position == m_size; }
    // Returns a pointer into the held bytes, good only while they live, and moves the position
    // past them.
    const std::uint8_t* Consume(std::size_t size) override;
    std::size_t Tell() const override { return m_position; }

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_position = 0;
};

} // namespace VRAXLibV3::OVFile
