#include "library/container/body/CPartRunnerThread.h"

namespace VRAXLibV3::OVFile {

CPartRunnerThread::CPartRunnerThread() : m_helper([this] { Help(); }) {}

CPartRunnerThread::~CPartRunnerThread() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        m_changed.notify_all();
    }
    m_helper.join();
}

void CPartRunnerThread::TakeParts() {
    for (;;) {
        const std::size_t index = m_next.fetch_add(1);
        if (index >= m_parts) {
            return;
        }
        try {
            (*m_part)(index);
        } catch (...) {
            std::lock_guard lock(m_mutex);
            if (!m_failure) {
                m_failure = std::current_exception();
            }
            m_next = m_parts; // no further parts
        }
    }
}

void CPartRunnerThread::Help() {
    std::uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_stop || m_round != seen; });
            if (m_stop) {
                return;
            }
            seen = m_round;
            m_helping = true;
        }
        TakeParts();
        std::lock_guard lock(m_mutex);
        m_helping = false;
        m_changed.notify_all();
    }
}

void CPartRunnerThread::Run(std::size_t parts, const std::function<void(std::size_t)>& part) {
    {
        // The helper reads the round's fields only while it helps, and they change only
        // while it does not.
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_helping; });
        m_part = &part;
        m_parts = parts;
        m_next = 0;
        m_failure = nullptr;
        ++m_round;
        m_changed.notify_all();
    }
    TakeParts();
    std::unique_lock lock(m_mutex);
    // The helper may not have woken yet: then no part is left for it, and the round counter
    // lets it pass without touching the parts of a later round.
    m_changed.wait(lock, [this] { return !m_helping; });
    m_parts = 0;
    if (m_failure) {
        std::exception_ptr failure = std::move(m_failure);
        m_failure = nullptr;
        lock.unlock();
        std::rethrow_exception(failure);
    }
}

} // namespace VRAXLibV3::OVFile
