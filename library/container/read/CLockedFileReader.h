#pragma once
#include <cstdint>
#include <mutex>

#include "library/container/read/IReader.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// One container file read by several threads: every read names its position and holds the
// lock over its seek and read, so threads reading different regions never disturb each other.
// A read that continues where the previous one ended skips the seek.
class CLockedFileReader : private utility::noncopyable {
public:
    explicit CLockedFileReader(IFileReader& reader) : m_reader(reader), m_size(reader.GetSize()) {}

    // Exactly size bytes at position (OVFILE_E_FORMAT when the file has fewer).
    void ReadAt(std::uint64_t position, void* buffer, std::uint32_t size);
    // The reader itself, for a caller that reads alone (no other thread uses it meanwhile).
    IFileReader& Reader() { return m_reader; }
    // The file's size when the reader was made.
    std::uint64_t GetSize() const { return m_size; }

private:
    IFileReader& m_reader;
    std::uint64_t m_size;
    std::mutex m_mutex;
    std::uint64_t m_next = UINT64_MAX; // where the reader stands, when known
};

} // namespace VRAXLibV3::OVFile
