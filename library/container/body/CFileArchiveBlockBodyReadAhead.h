#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// Produces a body's bytes (read, decrypt, inflate) ahead of the writer: the producer runs on
// a worker thread and fills a small ring of chunks that the calling thread consumes in order,
// so that decoding and writing overlap. Memory is the ring, whatever the body's size. A
// failure on either side stops both; the producer's failure is rethrown to the caller. With
// inline set, everything runs on the calling thread (for bodies of one chunk).
class CFileArchiveBlockBodyReadAhead : private utility::noncopyable {
public:
    using Producer = std::function<void(CFileArchiveBlockBodyReadAhead&)>;
    using Consumer = std::function<void(const std::uint8_t*, std::size_t)>;

    CFileArchiveBlockBodyReadAhead(std::size_t chunkSize, std::size_t chunks);

    std::size_t ChunkSize() const { return m_chunkSize; }
    void Run(const Producer& producer, const Consumer& consumer, bool inlineRun);

    // Producer side: the next free chunk (waits for one), then hands size bytes of it over.
    std::uint8_t* Acquire();
    void Publish(std::size_t size);

private:
    struct CChunk {
        std::vector<std::uint8_t> data;
        std::size_t size = 0;
    };

    std::size_t m_chunkSize;
    std::vector<CChunk> m_ring;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_head = 0;  // next chunk to consume
    std::size_t m_count = 0; // chunks published and not yet consumed
    bool m_done = false;
    bool m_stop = false;
    bool m_inline = false;
    const Consumer* m_consumer = nullptr;
};

} // namespace VRAXLibV3::OVFile
