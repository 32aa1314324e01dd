#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// Decodes the bodies of an extraction (read, decrypt, inflate) on one long-lived worker
// thread that runs ahead of the writer across file boundaries. Bodies are numbered in walk
// order; the worker decodes them one after the other into a ring of chunks, several small
// bodies sharing a chunk, while the calling thread takes (or skips) each body in the same
// order. Memory is the ring, whatever the bodies. A body whose decoding fails carries its
// failure to the caller that takes it; the worker goes on with the next body, since the
// caller may skip the failed one.
class CBodyDecodePipeline : private utility::noncopyable {
public:
    // Decodes body `index` into the pipeline (Room, Commit); runs on the worker thread.
    // Returns false when there are no more bodies.
    using Decoder = std::function<bool(std::size_t index, CBodyDecodePipeline& pipeline)>;
    using Consumer = std::function<void(const std::uint8_t*, std::size_t)>;

    // chunkSize must be a multiple of every cipher block size used.
    CBodyDecodePipeline(std::size_t chunkSize, std::size_t chunks, Decoder decoder);
    // Stops the worker (within one piece of work) and waits for it.
    ~CBodyDecodePipeline();

    // Caller side, bodies in increasing order, each exactly once. Take hands body `index`'s
    // bytes to consumer in order and rethrows its decoding failure; when the consumer throws,
    // the rest of the body is skipped before the failure goes on. Skip drops the bytes and
    // tells the worker to abandon the body.
    void Take(std::size_t index, const Consumer& consumer);
    void Skip(std::size_t index);

    // Worker side: free space in the current chunk (at least `minimum` bytes, at most a
    // chunk: minimum must not exceed the chunk size), then `size` bytes of it handed over.
    std::uint8_t* Room(std::size_t minimum, std::size_t& available);
    void Commit(std::size_t size);

private:
    struct CSegment {
        std::size_t body = 0;
        std::size_t offset = 0;
        std::size_t size = 0;
        bool last = false;
        std::exception_ptr failure;
    };
    struct CChunk {
        // Not zeroed: the pages of a chunk cost nothing until a body is decoded into them,
        // so a container of a few small items does not pay for the whole ring.
        std::unique_ptr<std::uint8_t[]> data;
        std::vector<CSegment> segments;
        std::size_t fill = 0;
    };

    void Work();
    void DecodeOne(std::size_t index);
    // Worker: ends the current body's last segment (with its failure, if any).
    void EndBody(std::exception_ptr failure);
    // Worker: the current chunk goes to the caller; the next free one becomes current.
    void Publish();
    void NextChunk();
    void CheckAbandon() const;
    // Caller: the next segment, waiting for it; null once the worker has nothing more.
    CSegment* NextSegment();
    void Release();

    Decoder m_decoder;
    std::size_t m_chunkSize;
    std::vector<CChunk> m_ring;

    std::mutex m_mutex;
    std::condition_variable m_filled; // the worker published a chunk or ended
    std::condition_variable m_freed;  // the caller released a chunk or stopped
    std::size_t m_head = 0;           // the chunk the caller reads
    std::size_t m_count = 0;          // chunks published and not yet released
    bool m_finished = false;          // the worker has published everything it will

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_callerWaiting{false};
    std::atomic<std::size_t> m_abandonBelow{0}; // bodies below this are skipped

    // Worker state.
    std::size_t m_current = 0; // the body being decoded
    CChunk* m_write = nullptr;
    std::size_t m_writeIndex = 0;
    bool m_open = false; // the current body has a segment in m_write

    // Caller state.
    std::size_t m_segment = 0; // next segment in m_ring[m_head]
    bool m_holding = false;    // the caller reads m_ring[m_head]

    std::thread m_worker;
};

} // namespace VRAXLibV3::OVFile
