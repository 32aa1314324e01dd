#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "library/container/body/IItemFilter.h"
#include "library/container/format/CWinFileAttributeMap.h"
#include "library/engine/ExtractorProtocol.h"
#include "library/engine/IArchiveFile.h"
#include "library/engine/IExtractor.h"
#include "library/interface/ExceptionStatus.h"
#include "library/utility/CObjectRelease.h"

// One item as the walk hands it over: the definition of the C interface's opaque entry.
struct tivorn_entry {
    std::string path;                 // UTF-8, U+FFFD for a unit that is no Unicode
    std::vector<std::uint16_t> utf16; // the exact units of the path
    std::string hostPath;             // where it goes on Linux, as host bytes
    bool folder = false;
    std::uint64_t size = 0;
    std::uint64_t storedSize = 0;
    VRAXLibV3::OVFile::CWinFileAttributeData record;
};

namespace VRAX::Capi {

using CWalkEntry = ::tivorn_entry;

using CPatterns = std::vector<std::pair<_VRAXV3_EXTRACTOR_PATTERN, std::wstring>>;

// The items of an unlocked container one at a time, for a caller that pulls them. The engine
// pushes: it runs in its stream mode on a worker thread and stops at each item in its filter
// (this object) until the caller reads the body or moves on. A body read comes through a pipe
// from the engine's stream writer, as tivorn-cli's standard output does; a body passed over is
// abandoned (the engine's decoder runs a few chunks ahead once a body has been taken). The cost:
// one thread and one pipe per walk, and each byte copied once more through the pipe.
class CItemWalk final : public VRAXLibV3::OVFile::IItemFilter {
public:
    // Starts the run over the unlocked archive, items chosen by the patterns.
    CItemWalk(VRAXLibV3::VRAX::IArchiveFile& archive, const CPatterns& patterns);
    // Stops the run (cancel) and waits for its thread.
    ~CItemWalk() override;
    CItemWalk(const CItemWalk&) = delete;
    CItemWalk& operator=(const CItemWalk&) = delete;

    // The next item; false after the last. Throws the run's failure.
    bool Next();
    // The current item; valid after Next gave true.
    const CWalkEntry& Current() const { return m_current; }
    bool HasCurrent() const { return m_hasCurrent; }
    // Up to size bytes of the current file; 0 at its end. Throws the run's failure, or
    // OVFILE_E_FORMAT when the body ends before its size.
    std::size_t Read(void* buffer, std::size_t size);

    // Worker: publishes the item and waits for the caller's decision.
    bool IsSelected(const VRAXLibV3::OVFile::CFileExtractorData& item) override;

private:
    enum DECISION { DECISION_NONE, DECISION_READ, DECISION_SKIP };

    void Run();
    void Decide(DECISION decision);
    // Reads from the pipe at most size bytes (some); throws when the run ended early.
    std::size_t ReadPipe(void* buffer, std::size_t size);
    [[noreturn]] void ThrowEnded();

    VRAXLibV3::utility::CObjectRelease<VRAXLibV3::VRAX::IExtractor*> m_extractor;
    VRAXLibV3::utility::CObjectRelease<VRAXLibV3::VRAX::IExtractorManager*> m_manager;
    int m_readFd = -1;
    int m_writeFd = -1;
    std::thread m_thread;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_published = false; // an item waits for the caller
    DECISION m_decision = DECISION_NONE;
    bool m_ended = false;
    bool m_stop = false;
    std::optional<VRAXLibV3::Exception::CExceptionStatus> m_failure;
    CWalkEntry m_entry; // the published item

    // The caller's side.
    CWalkEntry m_current;
    bool m_hasCurrent = false;
    bool m_reading = false;
    std::uint64_t m_remaining = 0; // bytes of the current body still in the pipe
};

} // namespace VRAX::Capi
