/*
 * Reads a mountinfo-format table into entries of device number, mounted folder and mount point,
 * and from those entries finds where each volume's root is mounted. Read takes in the whole file
 * through raw read calls, up to MAX_SIZE, and hands the text to Parse, which can also be called on
 * text directly. Both start by clearing m_entries, so a failed Read leaves an empty table rather
 * than a stale one. GetRootMounts works only on the parsed entries.
 */
#include "app/usb/CMountTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>

namespace VRAX::USB {

namespace {

// The kernel writes space, tab, newline and backslash in paths as three octal digits.
std::string Unescape(const std::string& field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // An escape needs a backslash and three more characters, so i + 3 must still be inside the
        // field; a backslash too near the end is copied as it is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            // A first digit of 0 to 3 keeps the value within one byte: "\040" gives 4*8 = 32, a
            // space, and "\134" gives 64+24+4 = 92, a backslash; a sequence such as "\9ab" is
            // copied literally.
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out.push_back(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

bool ParseNumber(const std::string& text, std::uint32_t& value) {
    // More than ten digits cannot be a 32-bit value, and this limit also keeps the 64-bit
    // accumulator from overflowing, since ten digits reach at most 9999999999.
    if (text.empty() || text.size() > 10) {
        return false;
    }
    std::uint64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Ten digits can still exceed 32 bits, as 4294967296 does, so the range is checked after the
    // loop.
    if (number > 0xFFFFFFFFu) {
        return false;
    }
    value = static_cast<std::uint32_t>(number);
    return true;
}

} // namespace

bool CMountTable::Read(const std::string& path) {
    m_entries.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::string text;
    char chunk[8192];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof(chunk));
        // A read interrupted by a signal is retried; any other error ends the loop as a failure.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n == 0) {
            break;
        }
        // Growing past MAX_SIZE counts as a failure, so a runaway file never yields a partial
        // table.
        if (n < 0 || text.size() + static_cast<std::size_t>(n) > MAX_SIZE) {
            ok = false;
            break;
        }
        text.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok) {
        return false;
    }
    Parse(text);
    return true;
}

void CMountTable::Parse(const std::string& text) {
    m_entries.clear();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw"
        std::istringstream fields(line);
        std::string id, parent, number, root, mountPoint;
        // The first five whitespace-separated fields are mount ID, parent ID, major:minor, root
        // and mount point, and a shorter line is skipped. Because the kernel escapes spaces as
        // octal, a path with spaces still stays in one field.
        if (!(fields >> id >> parent >> number >> root >> mountPoint)) {
            continue;
        }
        const auto colon = number.find(':');
        CEntry entry;
        // A device field without a colon, or with a part that is not a decimal 32-bit number,
        // drops the line; "8:1" gives major 8 and minor 1.
        if (colon == std::string::npos || !ParseNumber(number.substr(0, colon), entry.major) ||
            !ParseNumber(number.substr(colon + 1), entry.minor)) {
            continue;
        }
        entry.root = Unescape(root);
        entry.mountPoint = Unescape(mountPoint);
        m_entries.push_back(std::move(entry));
    }
}

std::map<CMountTable::CDeviceNumber, std::string> CMountTable::GetRootMounts() const {
    std::map<CDeviceNumber, std::string> mounts;
    for (const CEntry& entry : m_entries) {
        // Only entries whose mounted folder is the volume's own root count, so a bind mount of a
        // subfolder is ignored. emplace keeps the first mount point stored for a device number, so
        // table order decides between two mounts of the same root.
        if (entry.root == "/" && !entry.mountPoint.empty()) {
            mounts.emplace(CDeviceNumber(entry.major, entry.minor), entry.mountPoint);
        }
    }
    return mounts;
}

} // namespace VRAX::USB
