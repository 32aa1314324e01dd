/*
 * Turns the engine's push-style extraction into a pull-style walk. The constructor starts Extract
 * on a worker thread in stream mode, and the engine calls IsSelected for each item. IsSelected
 * publishes the item under m_mutex and blocks until the caller's Next or Read decides. A body the
 * caller reads arrives through a pipe that the engine's stream writer fills, and ReadPipe polls it
 * in steps, checking the shared flags to tell a short body from a slow one. When Extract returns,
 * Run closes the write end and sets m_ended; the destructor sets m_stop and cancels the engine
 * before joining the thread.
 */
#include "capi/CItemWalk.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "library/container/format/CException.h"
#include "library/container/format/CItemPathTree.h"
#include "library/core/CFactory.h"
#include "library/engine/CExtractorItemReporter.h"
#include "library/utility/CExceptionWinImpl.h"
#include "library/utility/StringConvert.h"

namespace VRAX::Capi {

namespace {

namespace utility = VRAXLibV3::utility;

// How long the caller waits on the pipe before it looks whether the run went on without it.
constexpr int kWaitStepMs = 50;
// A bigger pipe lets the stream writer run further ahead; refused sizes keep the default.
constexpr int kPipeSize = 1 << 20;

// The path as valid UTF-8: a lone surrogate unit becomes U+FFFD.
std::string ValidUtf8(const std::wstring& path) {
    // Each unit the check flags is replaced in a copy, so the converted text never carries it; all
    // other units pass through unchanged.
    std::wstring valid = path;
    for (auto& c : valid) {
        if (utility::IsLoneUnit(c)) {
            c = 0xFFFD;
        }
    }
    return utility::ToUtf8(valid);
}

// Pairs the little-endian bytes into units: bytes {0x61, 0x00} give the unit 0x0061, and the
// halving drops an odd trailing byte.
std::vector<std::uint16_t> Utf16Units(const std::wstring& path) {
    const std::vector<std::uint8_t> bytes = utility::ToUtf16LE(path);
    std::vector<std::uint16_t> units(bytes.size() / 2);
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<std::uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    }
    return units;
}

} // namespace

CItemWalk::CItemWalk(VRAXLibV3::VRAX::IArchiveFile& archive, const CPatterns& patterns) {
    int fds[2];
    // O_CLOEXEC keeps both ends of the pipe out of any program the process starts later.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        VRAXLibV3::Exception::ThrowLastError(L"pipe");
    }
    m_readFd = fds[0];
    m_writeFd = fds[1];
    ::fcntl(m_writeFd, F_SETPIPE_SZ, kPipeSize);
    // From here on, a failure must close both ends itself, because no destructor runs for a
    // constructor that throws. The thread is started last, so it never runs when an earlier step
    // fails.
    try {
        m_extractor.Reset(VRAXLibV3::VRAX::CFactory::NewExtractor());
        // The manager is taken before the thread starts because the destructor cancels the run
        // through it.
        m_manager.Reset(m_extractor->GetManager());
        m_extractor->SetArchiveFile(&archive);
        m_extractor->SetMode(VRAXV3_EXTRACTOR_MODE_STREAM);
        // The engine writes the bodies of selected items to the write end, and Run closes that end
        // when Extract returns.
        m_extractor->SetOutputStream(m_writeFd);
        for (const auto& [kind, pattern] : patterns) {
            m_extractor->AddPattern(kind, pattern.c_str());
        }
        // The engine asks this object about every item, on the worker thread, through IsSelected.
        m_extractor->SetItemFilter(this);
        m_thread = std::thread([this] { Run(); });
    } catch (...) {
        ::close(m_readFd);
        ::close(m_writeFd);
        throw;
    }
}

// Setting m_stop wakes an IsSelected that is waiting for a decision and makes it refuse the item.
// Cancel then ends an Extract that is blocked on a full pipe, so the join cannot hang. The read
// end is closed only after the join.
CItemWalk::~CItemWalk() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_manager->Cancel(); // also ends a wait of the stream writer for room in the pipe
    m_thread.join();
    ::close(m_readFd);
}

// Catches every failure of Extract, so the thread ends normally and the failure reaches the caller
// through m_failure.
void CItemWalk::Run() {
    std::optional<VRAXLibV3::Exception::CExceptionStatus> failure;
    try {
        m_extractor->Extract();
    } catch (...) {
        failure = VRAXLibV3::Exception::ConvertCurrentException();
    }
    ::close(m_writeFd); // the caller reads the end of the stream
    {
        // The failure is stored before m_ended becomes true, so any waiter that sees m_ended also
        // sees the failure.
        std::lock_guard lock(m_mutex);
        m_failure = std::move(failure);
        m_ended = true;
    }
    m_changed.notify_all();
}

// The entry is built before the lock is taken, so the caller is not held up by the conversions.
// storedSize falls back to the file size when the item has none, and folders keep both sizes at 0.
bool CItemWalk::IsSelected(const VRAXLibV3::OVFile::CFileExtractorData& item) {
    CWalkEntry entry;
    const std::wstring path = VRAXLibV3::VRAX::CExtractorItemReporter::RelativePath(item);
    entry.path = ValidUtf8(path);
    entry.utf16 = Utf16Units(path);
    const bool shortened =
        item.node != nullptr && VRAXLibV3::OVFile::CItemPathTree::HasShortenedName(*item.node);
    entry.hostPath =
        utility::ToUtf8(shortened ? VRAXLibV3::OVFile::CItemPathTree::HostPath(*item.node) : path);
    entry.folder = item.IsFolder();
    entry.record = item.Record();
    if (!entry.folder) {
        entry.size = item.FileSize();
        entry.storedSize = item.storedSize.value_or(item.FileSize());
    }
    // A new item is published only after the previous one was decided, and the caller copies
    // m_entry in Next before it decides, so no entry is overwritten before it is taken.
    std::unique_lock lock(m_mutex);
    if (m_stop) {
        return false;
    }
    m_entry = std::move(entry);
    m_decision = DECISION_NONE;
    m_published = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_decision != DECISION_NONE || m_stop; });
    // The engine writes a body only when this returns true, so a stop, a skip or a read decision
    // on a folder selects nothing.
    return !m_stop && m_decision == DECISION_READ && !m_entry.folder;
}

void CItemWalk::Decide(DECISION decision) {
    {
        std::lock_guard lock(m_mutex);
        m_decision = decision;
    }
    m_changed.notify_all();
}

// Finishes the current item before moving on. A body that was begun is drained so that no stale
// bytes stay in the pipe, and an untouched item is refused so the worker can go on.
bool CItemWalk::Next() {
    if (m_hasCurrent) {
        if (m_reading) {
            // The rest of a body begun is decoded and dropped: the stream cannot jump.
            char scratch[16384];
            // With 40000 bytes left and full reads, the loop takes 16384, 16384 and then 7232
            // bytes.
            while (m_remaining != 0) {
                m_remaining -=
                    ReadPipe(scratch, std::min<std::uint64_t>(sizeof scratch, m_remaining));
            }
        } else {
            Decide(DECISION_SKIP);
        }
        m_hasCurrent = false;
    }
    std::unique_lock lock(m_mutex);
    // Waits for the worker's next item or for its end; m_ended without a publication means the
    // walk is over.
    m_changed.wait(lock, [this] { return m_published || m_ended; });
    if (!m_published) {
        lock.unlock();
        // A run that failed reports its failure here instead of ending the walk quietly.
        if (m_failure) {
            ThrowEnded();
        }
        return false;
    }
    m_current = m_entry;
    m_published = false;
    m_hasCurrent = true;
    m_reading = false;
    // m_remaining counts the announced size down as Read consumes it; for a folder it starts at 0.
    m_remaining = m_current.size;
    return true;
}

// The first Read of an item is what selects it, so the engine starts writing the body only then. A
// folder returns 0 without a decision, which leaves Next to refuse it.
std::size_t CItemWalk::Read(void* buffer, std::size_t size) {
    if (m_current.folder) {
        return 0;
    }
    if (!m_reading) {
        m_reading = true;
        Decide(DECISION_READ);
    }
    if (m_remaining == 0 || size == 0) {
        return 0;
    }
    // Asks for no more than is left, so bytes of the next body are never taken as part of this
    // one.
    const std::size_t n = ReadPipe(buffer, std::min<std::uint64_t>(size, m_remaining));
    m_remaining -= n;
    return n;
}

// Polls in 50 ms steps instead of blocking, so a body shorter than its announced size is detected
// rather than waited on forever.
std::size_t CItemWalk::ReadPipe(void* buffer, std::size_t size) {
    for (;;) {
        pollfd ready{m_readFd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, kWaitStepMs);
        if (polled < 0 && errno != EINTR) {
            VRAXLibV3::Exception::ThrowLastError(L"poll");
        }
        if (polled > 0) {
            const ssize_t n = ::read(m_readFd, buffer, size);
            if (n > 0) {
                return static_cast<std::size_t>(n);
            }
            if (n == 0) {
                ThrowEnded(); // the run ended inside the body
            }
            // EINTR and EAGAIN just retry the poll.
            if (errno != EINTR && errno != EAGAIN) {
                VRAXLibV3::Exception::ThrowLastError(L"read");
            }
            continue;
        }
        // Nothing came: a run that went on to the next item wrote less than the size said.
        bool movedOn = false;
        {
            std::lock_guard lock(m_mutex);
            movedOn = m_published;
        }
        // A published next item means the worker has finished this body. The zero-timeout poll
        // catches bytes written just before the publication, and only a pipe that is still empty
        // counts as a short body. m_remaining is zeroed so the next call of Next does not try to
        // drain again.
        if (movedOn) {
            pollfd again{m_readFd, POLLIN, 0};
            if (::poll(&again, 1, 0) == 0) {
                m_remaining = 0;
                VRAXLibV3::OVFile::ThrowException(VRAXLibV3::OVFile::OVFILE_E_FORMAT);
            }
        }
    }
}

// Run closes the write end before it sets m_ended, so a reader that has already seen EOF waits
// here for the flag and the failure. A run that ended short of the body without any failure is
// reported as a format error.
void CItemWalk::ThrowEnded() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_ended; });
    m_hasCurrent = false;
    m_remaining = 0;
    const auto failure = m_failure;
    lock.unlock();
    if (failure) {
        throw *failure;
    }
    VRAXLibV3::OVFile::ThrowException(VRAXLibV3::OVFile::OVFILE_E_FORMAT);
}

} // namespace VRAX::Capi
