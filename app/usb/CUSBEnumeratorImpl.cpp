/*
 * Runs a CEnumeratorThread over the device source and hands callers the shared state of the
 * running one. Start opens the change monitor, creates the state and runs its first passes on the
 * calling thread. Only after that does it publish the state under m_lock, so any caller that sees
 * a state also sees a filled list. Every query takes its own copy of the shared pointer, so a
 * concurrent Stop cannot free the state while it is in use. Stop unpublishes the state first, then
 * silences the thread and ends it.
 */
#include "app/usb/CUSBEnumeratorImpl.h"

namespace VRAX {

CUSBEnumeratorImpl::CUSBEnumeratorImpl(std::shared_ptr<USB::IEnumerator> source, COptions options)
    : m_source(std::move(source)), m_options(std::move(options)) {}

CUSBEnumeratorImpl::~CUSBEnumeratorImpl() {
    Stop();
}

std::shared_ptr<USB::CEnumeratorThread> CUSBEnumeratorImpl::Current() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_state;
}

// When no start-on-use is pending, this returns without touching m_startLock. Otherwise the lock
// and the exchange let only the first caller run Start, and the others then read the state it
// published.
std::shared_ptr<USB::CEnumeratorThread> CUSBEnumeratorImpl::CurrentOrStarted() {
    if (auto state = Current(); state || !m_startOnUse) {
        return state;
    }
    const std::lock_guard<std::mutex> lock(m_startLock);
    if (m_startOnUse.exchange(false)) {
        Start();
    }
    return Current();
}

void CUSBEnumeratorImpl::StartOnFirstUse() {
    m_startOnUse = true;
}

bool CUSBEnumeratorImpl::Start() {
    if (Current()) {
        return true;
    }
    try {
        // Notifications are watched before the first pass, so a change during it is not lost.
        auto monitor = std::make_unique<USB::CDeviceChangeMonitor>();
        monitor->Open(m_options.mountInfoPath, m_options.watchUdev);
        const std::string source = monitor->GetUdevSource();
        auto state = std::make_shared<USB::CEnumeratorThread>(m_source, std::move(monitor));
        state->RunPasses();
        // The lambda holds its own shared pointer, so the state stays alive after Stop clears
        // m_state, even when the thread is detached.
        m_thread = std::thread([state] { state->Run(); });
        const std::lock_guard<std::mutex> lock(m_lock);
        m_state = std::move(state);
        m_udevSource = source;
        return true;
    } catch (...) {
        return false;
    }
}

void CUSBEnumeratorImpl::Stop() {
    m_startOnUse = false;
    std::shared_ptr<USB::CEnumeratorThread> state;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        // The pointer is taken out under the lock before the thread is told to stop, so queries
        // from here on see no watcher.
        state = std::move(m_state);
        m_udevSource.clear();
    }
    if (!state) {
        return;
    }
    state->Silence();
    state->RequestStop();
    // A thread still busy after stopBound is detached instead of joined, and it keeps the state
    // through the lambda's copy.
    if (state->WaitEnded(m_options.stopBound)) {
        m_thread.join();
    } else {
        m_thread.detach();
    }
}

bool CUSBEnumeratorImpl::GetDevices(USB::CEnumeratorExImplDataList& list) {
    list.clear();
    const auto state = CurrentOrStarted();
    if (!state) {
        return false;
    }
    state->GetDevices(list);
    return true;
}

bool CUSBEnumeratorImpl::AddListener(IUSBEnumeratorListener* listener) {
    const auto state = CurrentOrStarted();
    if (!state || listener == nullptr) {
        return false;
    }
    state->AddListener(listener);
    return true;
}

bool CUSBEnumeratorImpl::RemoveListener(IUSBEnumeratorListener* listener) {
    const auto state = Current();
    // Uses Current rather than CurrentOrStarted, so removing a listener never starts the watcher.
    return state && state->RemoveListener(listener);
}

void CUSBEnumeratorImpl::RequestRescan() {
    if (const auto state = Current()) {
        state->RequestRescan();
    }
}

std::uint64_t CUSBEnumeratorImpl::GetPassCount() const {
    const auto state = Current();
    return state ? state->GetPassCount() : 0;
}

std::string CUSBEnumeratorImpl::GetUdevSource() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_udevSource;
}

} // namespace VRAX
