#include "tests/support/FifoSupport.h"

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace tivorn::test {

bool ReturnsPromptlyOnFifo(const std::string& path, const std::function<void()>& call) {
    if (::mkfifo(path.c_str(), 0600) != 0) {
        return false;
    }
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(std::chrono::seconds(1)) == std::future_status::ready) {
        done.get();
        return true;
    }
    while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd); // the reader gets its open, then end of file
        }
    }
    done.get();
    return false;
}

} // namespace tivorn::test
