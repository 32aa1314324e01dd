#include "library/container/body/posix/CStreamExtractWriterImpl.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "library/utility/CExceptionWinImpl.h"

namespace VRAXLibV3::OVFile {

namespace {

// How long one wait for a reader lasts before the cancel flag is asked again.
constexpr int kWaitStepMs = 50;

} // namespace

CStreamExtractWriterImpl::CStreamExtractWriterImpl(int fd, std::function<void()> checkCancel)
    : m_fd(fd), m_checkCancel(std::move(checkCancel)) {
    struct stat status {};
    m_storage = ::fstat(fd, &status) == 0 && (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode));
}

void CStreamExtractWriterImpl::Write(const void* data, std::size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size != 0) {
        if (m_checkCancel) {
            m_checkCancel();
        }
        std::size_t chunk = size;
        if (!m_storage) {
            // A pipe or socket: wait until it takes bytes, then hand it no more than a pipe
            // takes at once when it has room, so the write itself does not block while the
            // reader stalls.
            pollfd ready{m_fd, POLLOUT, 0};
            const int n = ::poll(&ready, 1, kWaitStepMs);
            if (n == 0 || (n < 0 && errno == EINTR)) {
                continue;
            }
            chunk = std::min<std::size_t>(size, PIPE_BUF);
        }
        const ssize_t n = ::write(m_fd, at, chunk);
        if (n < 0 && errno == EINTR) {
            continue; // the cancel flag is asked first
        }
        if (n <= 0) {
            // Every other failure ends the run (a full disk fails each time: never retried).
            if (n == 0) {
                errno = EIO;
            }
            Exception::ThrowLastError(m_item != nullptr ? m_item->Path() : std::wstring());
        }
        at += n;
        size -= static_cast<std::size_t>(n);
    }
}

} // namespace VRAXLibV3::OVFile
