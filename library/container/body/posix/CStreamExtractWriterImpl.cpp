#include "library/container/body/posix/CStreamExtractWriterImpl.h"

#include <cerrno>
#include <unistd.h>

#include "library/utility/CExceptionWinImpl.h"

namespace VRAXLibV3::OVFile {

void CStreamExtractWriterImpl::Write(const void* data, std::size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size != 0) {
        const ssize_t n = ::write(m_fd, at, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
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
