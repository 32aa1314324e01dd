/*
 * Runs a producer and a consumer over a fixed ring of chunks, guarded by one mutex and one
 * condition variable. Acquire gives the producer the slot just past the published ones, and
 * Publish counts it in. Run's loop consumes from m_head in order and frees each slot once the
 * consumer returns. Inline runs reuse the first chunk, and Publish hands it straight to the
 * consumer.
 */
#include "library/container/body/CFileArchiveBlockBodyReadAhead.h"

#include <exception>
#include <thread>

#include "library/utility/ExceptionDiscard.h"

namespace VRAXLibV3::OVFile {

namespace {

// Thrown into the producer when the consumer has stopped.
struct CStopped {};

} // namespace

CFileArchiveBlockBodyReadAhead::CFileArchiveBlockBodyReadAhead(std::size_t chunkSize,
                                                               std::size_t chunks)
    : m_chunkSize(chunkSize), m_ring(chunks < 2 ? 2 : chunks) {
    for (auto& chunk : m_ring) {
        chunk.data.resize(chunkSize);
    }
}

std::uint8_t* CFileArchiveBlockBodyReadAhead::Acquire() {
    // Inline, slot 0 can be reused because Publish consumes it before the producer's next Acquire.
    if (m_inline) {
        return m_ring[0].data.data();
    }
    std::unique_lock lock(m_mutex);
    // Waits while every slot holds an unconsumed chunk. A stop throws CStopped, which the worker
    // catches without recording a failure.
    m_changed.wait(lock, [this] { return m_stop || m_count < m_ring.size(); });
    if (m_stop) {
        throw CStopped{};
    }
    return m_ring[(m_head + m_count) % m_ring.size()].data.data();
}

void CFileArchiveBlockBodyReadAhead::Publish(std::size_t size) {
    if (m_inline) {
        (*m_consumer)(m_ring[0].data.data(), size);
        return;
    }
    std::lock_guard lock(m_mutex);
    m_ring[(m_head + m_count) % m_ring.size()].size = size;
    ++m_count;
    m_changed.notify_all();
}

void CFileArchiveBlockBodyReadAhead::Run(const Producer& producer, const Consumer& consumer,
                                         bool inlineRun) {
    // All state is reset on each call, so one object can run several bodies in turn.
    m_head = 0;
    m_count = 0;
    m_done = false;
    m_stop = false;
    m_inline = inlineRun;
    m_consumer = &consumer;
    if (inlineRun) {
        producer(*this);
        return;
    }
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            producer(*this);
        } catch (const CStopped&) {
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(m_mutex);
        m_done = true;
        m_changed.notify_all();
    });
    try {
        for (;;) {
            CChunk* chunk = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_count > 0 || m_done; });
                if (m_count == 0) {
                    break; // the producer has finished (or failed) and everything is consumed
                }
                // The chunk is used outside the lock. The producer cannot reuse its slot until
                // m_count drops below.
                chunk = &m_ring[m_head];
            }
            consumer(chunk->data.data(), chunk->size);
            std::lock_guard lock(m_mutex);
            m_head = (m_head + 1) % m_ring.size();
            --m_count;
            m_changed.notify_all();
        }
    } catch (...) {
        {
            // A consumer failure sets m_stop, so a producer blocked in Acquire throws CStopped.
            // The worker is joined before the consumer's exception is rethrown.
            std::lock_guard lock(m_mutex);
            m_stop = true;
            m_changed.notify_all();
        }
        worker.join();
        if (failure) {
            try {
                std::rethrow_exception(failure);
            } catch (...) {
                Exception::DiscardCurrentException(); // releases it: the first failure wins
            }
        }
        throw;
    }
    worker.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace VRAXLibV3::OVFile
