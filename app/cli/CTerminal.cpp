#include "app/cli/CTerminal.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "library/utility/StringConvert.h"

namespace VRAX::Cli {

namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) {
    g_interrupted.store(true);
}

// Reads one line byte by byte into wiping storage. False at end of input or on Ctrl-C, and
// (with woken set) when wakeFd became readable before the line was complete.
bool ReadRawLine(secure::STL::string& line, int wakeFd = -1, bool* woken = nullptr) {
    line.clear();
    for (;;) {
        // Waits in short steps so that a Ctrl-C arriving just before the read is seen too.
        pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, wakeFd >= 0 ? 2 : 1, 100);
        if (g_interrupted.load()) {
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
        const ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n < 0 && errno == EINTR && !g_interrupted.load()) {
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

} // namespace

bool CTerminal::IsInteractive() {
    return ::isatty(STDIN_FILENO) == 1;
}

bool CTerminal::CanDrawProgress() {
    return ::isatty(STDERR_FILENO) == 1;
}

void CTerminal::InstallInterruptHandler() {
    struct sigaction action {};
    action.sa_handler = &OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a waiting read returns at once
    ::sigaction(SIGINT, &action, nullptr);
}

bool CTerminal::IsInterrupted() {
    return g_interrupted.load();
}

void CTerminal::Print(const std::wstring& text) {
    Print(stderr, text);
}

void CTerminal::Print(std::FILE* stream, const std::wstring& text) {
    const std::string utf8 = VRAXLibV3::utility::ToUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
}

std::optional<std::wstring> CTerminal::ReadLine(const std::wstring& prompt) {
    Print(prompt);
    secure::STL::string line;
    if (!ReadRawLine(line)) {
        Print(L"\n");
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
                           bool& woken) {
    woken = false;
    // Echo goes off before the prompt shows, so nothing typed after the prompt is ever echoed,
    // and nothing typed ahead is thrown away.
    termios saved{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    Print(prompt);
    secure::STL::string line;
    const bool read = ReadRawLine(line, wakeFd, &woken);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    }
    if (!read) {
        Print(L"\n");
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

} // namespace VRAX::Cli
