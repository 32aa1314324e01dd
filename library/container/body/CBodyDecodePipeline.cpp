/*
 * Runs the decoder on a worker thread that fills a ring of chunks while the calling thread reads
 * segments from them in body order. Under m_mutex the two share m_head, m_count and m_finished:
 * the caller reads m_ring[m_head], and the worker writes chunk (m_head + m_count) % size once a
 * slot is free. Each segment tags its bytes with a body number, and a body's last segment carries
 * its failure. Take and Skip must be called in increasing body order, each exactly once. Skip
 * raises m_abandonBelow so the worker drops that body, and the destructor's m_stop ends the
 * worker.
 */
#include "library/container/body/CBodyDecodePipeline.h"

#include <utility>

#include "library/container/format/CException.h"
#include "library/utility/ExceptionDiscard.h"

namespace VRAXLibV3::OVFile {

namespace {

// Thrown on the worker when the pipeline stops, and when the caller skips the body in work.
struct CStopped {};
struct CAbandoned {};

// Small bodies share chunks; this bounds the bookkeeping of one chunk.
constexpr std::size_t MAX_SEGMENTS = 1024;

// Releases a failure that is not reported (the library throws reference-counted pointers).
void Discard(std::exception_ptr& failure) {
    // The exchange leaves the slot null, so the same failure is never released twice.
    if (failure) {
        try {
            std::rethrow_exception(std::exchange(failure, nullptr));
        } catch (...) {
            Exception::DiscardCurrentException();
        }
    }
}

} // namespace

CBodyDecodePipeline::CBodyDecodePipeline(std::size_t chunkSize, std::size_t chunks, Decoder decoder)
    : m_decoder(std::move(decoder)), m_chunkSize(chunkSize), m_ring(chunks < 2 ? 2 : chunks) {
    for (auto& chunk : m_ring) {
        chunk.data = std::make_unique_for_overwrite<std::uint8_t[]>(chunkSize);
        chunk.segments.reserve(MAX_SEGMENTS);
    }
    m_write = &m_ring[0];
    // The worker starts last because it uses m_ring and m_write at once.
    m_worker = std::thread([this] { Work(); });
}

CBodyDecodePipeline::~CBodyDecodePipeline() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        // Wakes a worker blocked in NextChunk, which then throws CStopped.
        m_freed.notify_all();
    }
    m_worker.join();
    // After the join, segments never taken may still hold failures.
    for (auto& chunk : m_ring) {
        for (auto& segment : chunk.segments) {
            Discard(segment.failure);
        }
    }
}

// Worker side.

void CBodyDecodePipeline::Work() {
    try {
        for (std::size_t index = 0;; ++index) {
            // Commit and EndBody tag new segments with m_current.
            m_current = index;
            m_open = false;
            bool more = true;
            try {
                // Called even for a body already skipped: the decoder keeps its own place in
                // the walk, and an abandoned body ends at its first Room.
                if (m_stop.load(std::memory_order_relaxed)) {
                    throw CStopped{};
                }
                more = m_decoder(index, *this);
                if (more) {
                    EndBody(nullptr);
                }
            } catch (const CStopped&) {
                throw;
            } catch (const CAbandoned&) {
                // An abandoned body still gets a last segment, so the caller's Skip finds its end.
                EndBody(nullptr);
            } catch (...) {
                // The failure rides in the body's last segment, and the loop goes on with the next
                // body.
                EndBody(std::current_exception());
            }
            if (!more) {
                break;
            }
        }
    } catch (const CStopped&) {
        // Marking finished wakes a caller waiting in NextSegment.
        std::lock_guard lock(m_mutex);
        m_finished = true;
        m_filled.notify_all();
        return;
    }
    std::lock_guard lock(m_mutex);
    // The partial last chunk is published so the caller sees the tail; with m_finished set,
    // NextSegment returns null once nothing is left.
    if (!m_write->segments.empty()) {
        ++m_count;
    }
    m_finished = true;
    m_filled.notify_all();
}

void CBodyDecodePipeline::CheckAbandon() const {
    if (m_stop.load(std::memory_order_relaxed)) {
        throw CStopped{};
    }
    // Throwing unwinds the decoder back to Work, which ends the body with a last segment.
    if (m_current < m_abandonBelow.load(std::memory_order_relaxed)) {
        throw CAbandoned{};
    }
}

std::uint8_t* CBodyDecodePipeline::Room(std::size_t minimum, std::size_t& available) {
    CheckAbandon();
    // An open segment needs no new table entry, so a full table forces a publish only before a new
    // body starts. For example, with a 64 KiB chunk, 60 KiB filled and minimum 8 KiB, it publishes
    // and then returns 64 KiB of room.
    if (m_chunkSize - m_write->fill < minimum ||
        (!m_open && m_write->segments.size() == MAX_SEGMENTS)) {
        Publish();
    }
    available = m_chunkSize - m_write->fill;
    return m_write->data.get() + m_write->fill;
}

void CBodyDecodePipeline::Commit(std::size_t size) {
    if (size == 0) {
        return;
    }
    if (!m_open) {
        // The body's first bytes in this chunk open a segment at the current fill.
        m_write->segments.push_back({m_current, m_write->fill, 0, false, nullptr});
        m_open = true;
    }
    m_write->segments.back().size += size;
    m_write->fill += size;
    // A waiting caller gets what there is once it is worth a wake-up.
    if (m_write->fill == m_chunkSize ||
        (m_callerWaiting.load(std::memory_order_relaxed) && m_write->fill >= m_chunkSize / 4)) {
        Publish();
    }
}

void CBodyDecodePipeline::EndBody(std::exception_ptr failure) {
    // A body without an open segment gets a zero-size one: an empty body, one abandoned before
    // Commit, or one whose bytes ended in the previous chunk.
    if (!m_open) {
        if (m_write->segments.size() == MAX_SEGMENTS) {
            Publish();
        }
        m_write->segments.push_back({m_current, m_write->fill, 0, false, nullptr});
    }
    CSegment& segment = m_write->segments.back();
    segment.last = true;
    segment.failure = std::move(failure);
    m_open = false;
    if (m_callerWaiting.load(std::memory_order_relaxed)) {
        Publish();
    }
}

void CBodyDecodePipeline::Publish() {
    {
        std::lock_guard lock(m_mutex);
        ++m_count;
        m_filled.notify_one();
    }
    NextChunk();
}

void CBodyDecodePipeline::NextChunk() {
    std::unique_lock lock(m_mutex);
    // m_count < size means at least one chunk is not held by the caller.
    m_freed.wait(lock, [this] { return m_stop || m_count < m_ring.size(); });
    if (m_stop) {
        throw CStopped{};
    }
    // For example, with a ring of 4, head 1 and count 2, the worker writes chunk 3.
    m_writeIndex = (m_head + m_count) % m_ring.size();
    m_write = &m_ring[m_writeIndex];
    m_write->fill = 0;
    m_write->segments.clear(); // every failure in it was reported or discarded
    m_open = false;
}

// Caller side.

CBodyDecodePipeline::CSegment* CBodyDecodePipeline::NextSegment() {
    for (;;) {
        // Segments of the held chunk are returned in order; once they run out, the chunk goes back
        // to the worker.
        if (m_holding) {
            CChunk& chunk = m_ring[m_head];
            if (m_segment < chunk.segments.size()) {
                return &chunk.segments[m_segment++];
            }
            Release();
        }
        std::unique_lock lock(m_mutex);
        if (m_count == 0 && !m_finished) {
            // This makes the worker publish partial chunks early.
            m_callerWaiting = true;
            m_filled.wait(lock, [this] { return m_count > 0 || m_finished; });
            m_callerWaiting = false;
        }
        // Here m_count is 0 only when the worker has finished.
        if (m_count == 0) {
            return nullptr;
        }
        m_holding = true;
        m_segment = 0;
    }
}

void CBodyDecodePipeline::Release() {
    std::lock_guard lock(m_mutex);
    m_head = (m_head + 1) % m_ring.size();
    --m_count;
    m_holding = false;
    m_freed.notify_one();
}

void CBodyDecodePipeline::Take(std::size_t index, const Consumer& consumer) {
    for (;;) {
        CSegment* segment = NextSegment();
        if (segment == nullptr || segment->body != index) {
            ThrowException(OVFILE_E_INTERNAL); // bodies taken out of order or past the end
        }
        if (segment->size != 0) {
            try {
                consumer(m_ring[m_head].data.get() + segment->offset, segment->size);
            } catch (...) {
                if (!segment->last) {
                    Skip(index); // the rest of the body is abandoned: the next body is ready
                }
                throw;
            }
        }
        if (segment->last) {
            if (segment->failure) {
                // The exchange clears the slot, so the destructor's Discard does not release the
                // failure again.
                std::rethrow_exception(std::exchange(segment->failure, nullptr));
            }
            return;
        }
    }
}

void CBodyDecodePipeline::Skip(std::size_t index) {
    // The value only rises. For example, Skip(5) stores 6, and the worker on body 5 throws
    // CAbandoned at its next Room.
    if (m_abandonBelow.load(std::memory_order_relaxed) < index + 1) {
        m_abandonBelow.store(index + 1, std::memory_order_relaxed);
    }
    for (;;) {
        CSegment* segment = NextSegment();
        if (segment == nullptr || segment->body != index) {
            ThrowException(OVFILE_E_INTERNAL);
        }
        if (segment->last) {
            Discard(segment->failure);
            return;
        }
    }
}

} // namespace VRAXLibV3::OVFile
