#pragma once
// Fuzz inputs are opened as containers from memory: a reader creator installed in place of
// the file one serves the current input under any path, so no input is written to disk.
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "library/container/format/CException.h"
#include "library/container/read/CBufferReaderImpl.h"
#include "library/container/read/CFactory.h"
#include "library/container/read/IReader.h"
#include "library/utility/CExceptionWinImpl.h"
#include "library/utility/CObjectImpl.h"
#include "library/utility/CreateObject.h"

namespace fuzzing {

// The bytes every reader made from now on serves; the caller keeps them alive.
struct CMemoryInput {
    static inline const std::uint8_t* data = nullptr;
    static inline std::size_t size = 0;
};

// A file reader over the current input, with the file reader's rules: exact reads, seeks
// past the end allowed, a seek before the start a system error.
class CMemoryFileReader final : public VRAXLibV3::OVFile::IFileReader,
                                public VRAXLibV3::utility::CObjectImpl<CMemoryFileReader> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CMemoryFileReader)

    void Read(void* buffer, std::uint32_t size) override {
        if (size == 0) {
            return;
        }
        if (m_position >= m_size || m_size - m_position < size) {
            m_position = m_size;
            VRAXLibV3::OVFile::ThrowException(VRAXLibV3::OVFile::OVFILE_E_FORMAT);
        }
        std::memcpy(buffer, m_data + m_position, size);
        m_position += size;
    }
    void Open(const std::wstring& path) override {
        m_path = path;
        m_data = CMemoryInput::data;
        m_size = CMemoryInput::size;
        m_position = 0;
    }
    void Close() override { m_path.clear(); }
    std::uint64_t Seek(std::int64_t position, std::uint32_t method) override {
        std::int64_t base = 0;
        if (method == VRAXLibV3::FILE_SEEK_CURRENT) {
            base = static_cast<std::int64_t>(m_position);
        } else if (method == VRAXLibV3::FILE_SEEK_END) {
            base = static_cast<std::int64_t>(m_size);
        }
        if (position < -base) {
            VRAXLibV3::Exception::ThrowWin32(EINVAL, m_path);
        }
        m_position = static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(position);
        return m_position;
    }
    void Rewind() override { m_position = 0; }
    std::wstring GetPath() const override { return m_path; }
    std::uint64_t GetSize() override { return m_size; }
    std::uint64_t Tell() override { return m_position; }

private:
    const std::uint8_t* m_data = nullptr;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0;
    std::wstring m_path;
};

class CMemoryReaderCreator final : public VRAXLibV3::OVFile::IReaderCreator,
                                   public VRAXLibV3::utility::CObjectImpl<CMemoryReaderCreator> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CMemoryReaderCreator)
    VRAXLibV3::OVFile::IFileReader* CreateFileReader() override {
        return VRAXLibV3::utility::CreateObject<CMemoryFileReader>();
    }
    VRAXLibV3::OVFile::IBufferReader* CreateBufferReader() override {
        return VRAXLibV3::utility::CreateObject<VRAXLibV3::OVFile::CBufferReaderImpl>();
    }

    // Replaces the library's reader creator; true when it is in place.
    static bool Install() {
        auto& factory = VRAXLibV3::OVFile::CFactory::Get();
        factory.m_readerCreator.Reset(VRAXLibV3::utility::CreateObject<CMemoryReaderCreator>());
        return static_cast<bool>(factory.m_readerCreator);
    }
};

} // namespace fuzzing
