#include "app/cli/CStandardInputContainer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/cli/CTerminal.h"

namespace VRAX::Cli {

namespace {

// An unnamed file for the spool: on disk in the temporary folder where the file system can
// hold one (a container may be larger than memory), else in memory.
int OpenSpool() {
    const char* folder = std::getenv("TMPDIR");
    for (const char* at : {folder, "/tmp"}) {
        if (at != nullptr && *at != '\0') {
            const int fd = ::open(at, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
            if (fd >= 0) {
                return fd;
            }
        }
    }
    return ::memfd_create("tivorn-stdin", MFD_CLOEXEC);
}

} // namespace

bool CStandardInputContainer::Take(std::string& error) {
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (S_ISREG(status.st_mode)) {
        return true; // "< file": read where it is
    }
    const int spool = OpenSpool();
    if (spool < 0) {
        error = std::string("no temporary file: ") + std::strerror(errno);
        return false;
    }
    std::vector<char> chunk(1 << 16);
    ssize_t n = 0;
    // Ctrl-C, SIGTERM or SIGHUP end a wait for a writer that never writes.
    while ((n = CTerminal::ReadInterruptibly(STDIN_FILENO, chunk.data(), chunk.size())) > 0) {
        if (!CTerminal::WriteAll(spool, chunk.data(), static_cast<std::size_t>(n))) {
            error = std::string("cannot be held in a temporary file: ") + std::strerror(errno);
            ::close(spool);
            return false;
        }
    }
    if (n < 0) {
        error = std::strerror(errno);
        ::close(spool);
        return false;
    }
    // The spool becomes standard input, so /dev/stdin opens it from its start.
    const bool moved = ::dup2(spool, STDIN_FILENO) == STDIN_FILENO;
    const int moveError = errno;
    ::close(spool);
    if (!moved) {
        error = std::strerror(moveError);
        return false;
    }
    return true;
}

} // namespace VRAX::Cli
