#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "library/crypto/endecrypt/IPartRunner.h"
#include "library/utility/noncopyable.h"

namespace VRAXLibV3::OVFile {

// Runs parts on the calling thread and one long-lived helper thread at once: both take the
// next part until none is left, so the faster side simply does more of them.
class CPartRunnerThread : public IPartRunner, private utility::noncopyable {
public:
    CPartRunnerThread();
    ~CPartRunnerThread() override;

    void Run(std::size_t parts, const std::function<void(std::size_t)>& part) override;

private:
    void Help();
    // Takes parts until none is left; the first failure is kept.
    void TakeParts();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    const std::function<void(std::size_t)>* m_part = nullptr;
    std::size_t m_parts = 0;
    std::atomic<std::size_t> m_next{0};
    std::uint64_t m_round = 0; // bumped for each Run
    bool m_helping = false;    // the helper works on the present round
    bool m_stop = false;
    std::exception_ptr m_failure;
    std::thread m_helper;
};

} // namespace VRAXLibV3::OVFile
