#include "app/cli/CTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <iterator>

#include "library/utility/StringConvert.h"

namespace VRAX::Cli {

namespace {

std::atomic<int> g_signal{0};
std::atomic<bool> g_resized{true};
// Counts SIGCONT: after a stop, prompts are drawn again and progress starts on fresh lines.
std::atomic<unsigned> g_continued{0};
// While a prompt has switched echo off: the terminal, and the modes to give back before the
// process stops (a stopped program must not leave the shell without echo).
std::atomic<int> g_quietFd{-1};
termios g_loudModes{};

extern "C" void OnInterrupt(int signal) {
    int none = 0;
    g_signal.compare_exchange_strong(none, signal);
}

extern "C" void OnResize(int) {
    g_resized.store(true);
}

extern "C" void OnContinue(int) {
    g_continued.fetch_add(1);
    g_resized.store(true);
}

// Ctrl-Z: gives the terminal its modes back, then stops as the default action would; on the
// way back (fg, bg) the handler is in place again and the reading prompt redraws itself.
extern "C" void OnStop(int) {
    const int saved = errno;
    if (const int fd = g_quietFd.load(); fd >= 0) {
        ::tcsetattr(fd, TCSANOW, &g_loudModes);
    }
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    struct sigaction ours {};
    ::sigaction(SIGTSTP, &standard, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    ::raise(SIGTSTP);
    ::sigaction(SIGTSTP, &ours, nullptr);
    // Going on (or never stopped: a process group without a shell is not stopped): echo off
    // again at once; the prompt redraws itself after a real stop.
    if (const int fd = g_quietFd.load(); fd >= 0) {
        termios quiet = g_loudModes;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSANOW, &quiet);
    }
    errno = saved;
}

// The controlling terminal, opened once; -1 when the process has none.
int TerminalFd() {
    static const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    return fd;
}

// Waits until the process group owns the terminal fd. A job started with & stops here, as the
// kernel stops a background job that changes the terminal's modes, and goes on after fg; the
// modes read after that are the ones the shell gives a foreground job, not its own
// line-editing ones (no line breaks, no echo) of the time the job ran in the background. Returns
// at once when it cannot stop (an orphaned group, SIGTTOU ignored or blocked) or a signal came.
void WaitForForeground(int fd) {
    for (;;) {
        const pid_t owner = ::tcgetpgrp(fd);
        if (owner < 0 || owner == ::getpgrp() || g_signal.load() != 0) {
            return;
        }
        struct sigaction action {};
        sigset_t blocked;
        if (::sigaction(SIGTTOU, nullptr, &action) != 0 || action.sa_handler != SIG_DFL ||
            ::sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGTTOU)) {
            return;
        }
        const unsigned continued = g_continued.load();
        ::kill(0, SIGTTOU); // the whole job stops, as for a write to the terminal
        if (g_continued.load() == continued) {
            // Not stopped (an orphaned group): the terminal will not come.
            ::poll(nullptr, 0, 100);
            if (g_continued.load() == continued && ::tcgetpgrp(fd) != ::getpgrp()) {
                return;
            }
        }
    }
}

// Echo off on fd for a secret (line breaks still echoed); the old modes are kept for a stop.
bool EchoOff(int fd, const termios& loud) {
    termios quiet = loud;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    return ::tcsetattr(fd, TCSANOW, &quiet) == 0;
}

// Reads one line byte by byte into wiping storage. False at end of input or on a signal, and
// (with woken set) when wakeFd became readable before the line was complete. After the
// process was stopped and continued since seen (ContinueCount before the prompt was drawn),
// resumed runs (the prompt sets itself up again).
bool ReadRawLine(secure::STL::string& line, int wakeFd = -1, bool* woken = nullptr,
                 const std::function<void()>& resumed = {}, unsigned seen = g_continued.load()) {
    line.clear();
    const int fd = TerminalFd();
    if (fd < 0) {
        return false;
    }
    for (;;) {
        if (const unsigned now = g_continued.load(); now != seen) {
            seen = now;
            if (resumed) {
                resumed();
            }
        }
        // Waits in short steps so that a signal arriving just before the read is seen too.
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, wakeFd >= 0 ? 2 : 1, 100);
        if (g_signal.load() != 0) {
            return false;
        }
        if (ready == 0 || (ready < 0 && errno == EINTR)) {
            continue;
        }
        if (wakeFd >= 0 && (fds[1].revents & POLLIN) != 0 && (fds[0].revents & POLLIN) == 0) {
            *woken = true;
            return false;
        }
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR && g_signal.load() == 0) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        if (c == '\n') {
            return true;
        }
        line.push_back(c);
    }
}

void StripCarriageReturn(secure::STL::string& line) {
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
}

void AppendEscaped(std::wstring& out, wchar_t c) {
    wchar_t code[12];
    switch (c) {
    case L'\n':
        out += L"\\n";
        return;
    case L'\t':
        out += L"\\t";
        return;
    case L'\r':
        out += L"\\r";
        return;
    default:
        break;
    }
    if (VRAXLibV3::utility::IsEscapedByte(c) || VRAXLibV3::utility::IsLoneUnit(c)) {
        out += VRAXLibV3::utility::ForDisplay(std::wstring(1, c)); // \xff or \udc80
        return;
    }
    if (static_cast<std::uint32_t>(c) < 0x100) {
        std::swprintf(code, 12, L"\\x%02x", static_cast<unsigned>(c));
    } else {
        std::swprintf(code, 12, L"\\u%04x", static_cast<unsigned>(c));
    }
    out += code;
}

bool NeedsEscape(wchar_t c) {
    const auto code = static_cast<std::uint32_t>(c);
    return code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) ||
           CTerminal::IsFormatControl(code) || VRAXLibV3::utility::IsEscapedByte(c) ||
           VRAXLibV3::utility::IsLoneUnit(c);
}

std::size_t CharWidth(wchar_t c) {
    const auto u = static_cast<std::uint32_t>(c);
    if (u == 0 || (u >= 0x300 && u < 0x370) || u == 0x200B || (u >= 0xFE00 && u <= 0xFE0F)) {
        return 0;
    }
    const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0x303E) ||
                      (u >= 0x3041 && u <= 0x33FF) || (u >= 0x3400 && u <= 0x4DBF) ||
                      (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xA000 && u <= 0xA4CF) ||
                      (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
                      (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFF00 && u <= 0xFF60) ||
                      (u >= 0xFFE0 && u <= 0xFFE6) || (u >= 0x1F300 && u <= 0x1F64F) ||
                      (u >= 0x1F900 && u <= 0x1F9FF) || (u >= 0x20000 && u <= 0x3FFFD);
    return wide ? 2 : 1;
}

} // namespace

bool CTerminal::IsInteractive() {
    return TerminalFd() >= 0;
}

bool CTerminal::CanDrawProgress() {
    const char* term = std::getenv("TERM");
    return ::isatty(STDERR_FILENO) == 1 && !(term != nullptr && std::strcmp(term, "dumb") == 0);
}

int CTerminal::Columns() {
    static int columns = 80;
    if (g_resized.exchange(false)) {
        winsize size{};
        columns =
            ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
    }
    return columns;
}

void CTerminal::InstallInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = &OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a waiting read returns at once
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        if (::sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signal, &action, nullptr);
    }
    struct sigaction stop {};
    stop.sa_handler = &OnStop;
    sigemptyset(&stop.sa_mask);
    stop.sa_flags = SA_RESTART;
    ::sigaction(SIGTSTP, &stop, nullptr);
    struct sigaction resume {};
    resume.sa_handler = &OnContinue;
    sigemptyset(&resume.sa_mask);
    resume.sa_flags = SA_RESTART;
    ::sigaction(SIGCONT, &resume, nullptr);
    struct sigaction resize {};
    resize.sa_handler = &OnResize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &resize, nullptr);
}

bool CTerminal::WriteAll(int fd, const char* data, std::size_t size) {
    while (size != 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool CTerminal::IsForeground() {
    const pid_t group = ::tcgetpgrp(STDERR_FILENO);
    return group < 0 || group == ::getpgrp();
}

unsigned CTerminal::ContinueCount() {
    return g_continued.load();
}

bool CTerminal::IsInterrupted() {
    return g_signal.load() != 0;
}

int CTerminal::InterruptStatus() {
    const int signal = g_signal.load();
    return signal == 0 ? 0 : 128 + signal;
}

int CTerminal::OpenForReading(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return fd;
}

ssize_t CTerminal::ReadInterruptibly(int fd, void* buffer, std::size_t size) {
    for (;;) {
        if (g_signal.load() != 0) {
            errno = EINTR;
            return -1;
        }
        // A FIFO opened before its writer came shows nothing until the writer writes or
        // closes, so its end is not taken for the end of the data.
        pollfd ready{fd, POLLIN, 0};
        const int waited = ::poll(&ready, 1, 100);
        if (waited == 0 || (waited < 0 && errno == EINTR)) {
            continue;
        }
        const ssize_t n = ::read(fd, buffer, size);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        return n;
    }
}

void CTerminal::EndByInterrupt() {
    const int signal = g_signal.load();
    if (signal == 0) {
        return;
    }
    std::fflush(nullptr); // the default action skips exit's flushing
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    sigset_t pending;
    sigemptyset(&pending);
    sigaddset(&pending, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &pending, nullptr);
    ::raise(signal);
}

void CTerminal::Print(const std::wstring& text) {
    Print(stderr, text);
}

void CTerminal::Print(std::FILE* stream, const std::wstring& text) {
    // Written past interruptions: a signal arriving mid-write (Ctrl-C, SIGTERM) must not cut a
    // progress drawing that is later erased as if it were whole.
    std::fflush(stream);
    const std::string bytes = VRAXLibV3::utility::ToUtf8(text);
    WriteAll(::fileno(stream), bytes.data(), bytes.size());
}

void CTerminal::Prompt(const std::wstring& text) {
    const int fd = TerminalFd();
    if (fd < 0) {
        Print(text);
        return;
    }
    std::fflush(stderr);
    const std::string bytes = VRAXLibV3::utility::ToUtf8(text);
    WriteAll(fd, bytes.data(), bytes.size());
}

std::optional<std::wstring> CTerminal::ReadLine(const std::wstring& prompt) {
    const unsigned seen = g_continued.load(); // a stop right after the prompt counts too
    Prompt(prompt);
    secure::STL::string line;
    // Back from a stop: the question again on a line of its own, as shells redraw theirs.
    if (!ReadRawLine(
            line, -1, nullptr, [&] { Prompt(L"\n" + prompt); }, seen)) {
        Prompt(L"\n");
        return std::nullopt;
    }
    StripCarriageReturn(line);
    return VRAXLibV3::utility::FromUtf8(std::string(line.begin(), line.end()));
}

bool CTerminal::ReadSecret(const std::wstring& prompt, secure::STL::wstring& secret) {
    bool woken = false;
    return ReadSecret(prompt, secret, -1, woken);
}

bool CTerminal::ReadSecret(const std::wstring& prompt, secure::STL::wstring& secret, int wakeFd,
                           bool& woken, bool drawPrompt) {
    woken = false;
    // Echo goes off before the prompt shows, so nothing typed after the prompt is ever echoed,
    // and nothing typed ahead is thrown away. A stop (Ctrl-Z) gives the modes back first; on
    // return echo goes off again and the prompt is drawn anew, as sudo and ssh do.
    const int fd = TerminalFd();
    termios saved{};
    if (fd >= 0) {
        WaitForForeground(fd);
    }
    const bool terminal = fd >= 0 && ::tcgetattr(fd, &saved) == 0;
    if (terminal) {
        g_loudModes = saved;
        EchoOff(fd, saved);
        g_quietFd.store(fd);
    }
    const unsigned seen = g_continued.load(); // a stop right after the prompt counts too
    if (drawPrompt) {
        Prompt(prompt);
    }
    secure::STL::string line;
    const bool read = ReadRawLine(
        line, wakeFd, &woken,
        [&] {
            if (terminal) {
                EchoOff(fd, saved);
            }
            Prompt(L"\n" + prompt);
        },
        seen);
    if (terminal) {
        g_quietFd.store(-1);
        ::tcsetattr(fd, TCSANOW, &saved);
    }
    if (!read) {
        Prompt(L"\n");
        return false;
    }
    StripCarriageReturn(line);
    DecodeUtf8(line.data(), line.size(), secret);
    return true;
}

void CTerminal::DecodeUtf8(const char* data, std::size_t size, secure::STL::wstring& out) {
    out.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        char32_t code = length == 1   ? lead
                        : length == 2 ? (lead & 0x1F)
                        : length == 3 ? (lead & 0x0F)
                                      : (lead & 0x07);
        bool valid = length != 0 && i + length <= size;
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (bytes[i + k] & 0x3F);
        }
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(code));
        i += length;
    }
}

bool CTerminal::IsFormatControl(std::uint32_t c) {
    return (c >= 0x200B && c <= 0x200F) || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x061C ||
           c == 0xFEFF;
}

std::wstring CTerminal::EscapeName(const std::wstring& name) {
    std::wstring out;
    out.reserve(name.size());
    for (const wchar_t c : name) {
        if (NeedsEscape(c)) {
            AppendEscaped(out, c);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::wstring CTerminal::EscapeText(const std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool lineBreak =
            c == L'\n' || (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n');
        if (!lineBreak && NeedsEscape(c)) {
            AppendEscaped(out, c);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::size_t CTerminal::DisplayWidth(const std::wstring& text) {
    std::size_t width = 0;
    for (const wchar_t c : text) {
        width += CharWidth(c);
    }
    return width;
}

std::wstring CTerminal::FitMiddle(const std::wstring& text, std::size_t columns) {
    if (DisplayWidth(text) <= columns) {
        return text;
    }
    if (columns == 0) {
        return {};
    }
    // Half of the room (less the ellipsis) for the start, the rest for the end.
    const std::size_t room = columns - 1;
    const std::size_t headRoom = room / 2;
    std::wstring head;
    std::size_t used = 0;
    for (const wchar_t c : text) {
        if (used + CharWidth(c) > headRoom) {
            break;
        }
        head.push_back(c);
        used += CharWidth(c);
    }
    std::wstring tail;
    std::size_t tailUsed = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (used + tailUsed + CharWidth(*it) > room) {
            break;
        }
        tail.insert(tail.begin(), *it);
        tailUsed += CharWidth(*it);
    }
    return head + L"…" + tail;
}

std::wstring CTerminal::FormatSize(std::uint64_t size) {
    if (size < 1000) {
        return std::to_wstring(size) + L" B";
    }
    static const wchar_t* const UNITS[] = {L"KB", L"MB", L"GB", L"TB", L"PB", L"EB"};
    long double value = static_cast<long double>(size);
    std::size_t unit = 0;
    value /= 1024;
    // The next unit once rounding would show 1000 or more in this one.
    while (value >= 999.5L && unit + 1 < std::size(UNITS)) {
        value /= 1024;
        ++unit;
    }
    wchar_t text[32];
    const wchar_t* format = value < 9.995L   ? L"%.2Lf %ls"
                            : value < 99.95L ? L"%.1Lf %ls"
                                             : L"%.0Lf %ls";
    std::swprintf(text, 32, format, value, UNITS[unit]);
    return text;
}

} // namespace VRAX::Cli
