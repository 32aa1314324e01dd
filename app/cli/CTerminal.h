#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include <sys/types.h>

#include "app/crypto/SecureAllocator.h"

namespace VRAX::Cli {

// The terminal under tivorn-cli. Questions and secrets go through the controlling terminal
// (/dev/tty), so redirected standard streams never hide a prompt; messages and progress go to
// stderr. Ctrl-C, SIGTERM and SIGHUP become a flag instead of ending the process.
class CTerminal {
public:
    // A controlling terminal can be opened: prompts may wait for the user.
    static bool IsInteractive();
    // Standard error is a terminal that understands cursor movement: progress may be drawn.
    static bool CanDrawProgress();
    // Columns of the terminal on stderr (80 when unknown); re-read after SIGWINCH.
    static int Columns();

    // SIGINT, SIGTERM and SIGHUP set the flag (and interrupt a waiting read); one the process
    // was started with ignored (nohup, a background job of a script) stays ignored. SIGWINCH
    // marks the width as changed; SIGTSTP gives the terminal its modes back before the process
    // stops, SIGCONT has prompts redrawn (with echo off again for a secret).
    static void InstallInterruptHandler();
    // The process is in the terminal's foreground (or stderr is no terminal): drawing on it
    // does not overwrite the shell's lines.
    static bool IsForeground();
    // How often the process was continued after a stop; progress starts afresh when it grows.
    static unsigned ContinueCount();
    static bool IsInterrupted();
    // 128 + the signal that stopped the run (130 for Ctrl-C), 0 when none came.
    static int InterruptStatus();
    // Opens path for reading without waiting for a FIFO's writer (the reads wait instead, where
    // a signal is seen); -1 with errno on failure.
    static int OpenForReading(const std::string& path);
    // read() that waits in short steps for data, so that Ctrl-C, SIGTERM or SIGHUP end it even
    // when the writer never writes (also a signal arriving just before it): then -1 with errno
    // EINTR. Other interruptions are read past.
    static ssize_t ReadInterruptibly(int fd, void* buffer, std::size_t size);
    // After the clean-up of a run a signal stopped: the process ends by that signal, as Unix
    // tools do, so that the shell running it sees death by the signal and stops its loop or
    // script too (it reports 128 + the signal). Returns only when no signal came.
    static void EndByInterrupt();

    // Writes all of data to fd, past interruptions; false when the descriptor fails.
    static bool WriteAll(int fd, const char* data, std::size_t size);
    // Writes UTF-8 text to stderr, or to stream.
    static void Print(const std::wstring& text);
    static void Print(std::FILE* stream, const std::wstring& text);
    // Writes UTF-8 text to the controlling terminal (stderr when there is none).
    static void Prompt(const std::wstring& text);

    // One line from the terminal without its line break; nothing at end of input or on a
    // signal.
    static std::optional<std::wstring> ReadLine(const std::wstring& prompt);
    // The same with echo off; the bytes read are held only in wiping storage.
    static bool ReadSecret(const std::wstring& prompt, secure::STL::wstring& secret);
    // The same, ending early with woken set when wakeFd becomes readable before the line is
    // complete (what was typed so far stays in the terminal's line buffer). Without drawPrompt
    // the prompt is taken as still on screen (it is drawn again only after a stop).
    static bool ReadSecret(const std::wstring& prompt, secure::STL::wstring& secret, int wakeFd,
                           bool& woken, bool drawPrompt = true);

    // UTF-8 into wiping storage (invalid bytes become U+FFFD).
    static void DecodeUtf8(const char* data, std::size_t size, secure::STL::wstring& out);

    // A character that changes how the text around it reads without showing itself: the
    // bidirectional controls, the zero-width characters (U+200B..U+200D, U+FEFF) and the line
    // and paragraph separators (U+2028, U+2029).
    static bool IsFormatControl(std::uint32_t c);
    // A name from a container made safe to print: control characters (line breaks included)
    // and the format controls above are shown as escapes (\n, \t, \r, \x1b, \u202e).
    static std::wstring EscapeName(const std::wstring& name);
    // The same for a text whose line breaks are meant (information text, messages).
    static std::wstring EscapeText(const std::wstring& text);
    // Columns a text takes on the terminal (wide East Asian characters take two).
    static std::size_t DisplayWidth(const std::wstring& text);
    // The text shortened in the middle ("abc…xyz") to at most columns columns.
    static std::wstring FitMiddle(const std::wstring& text, std::size_t columns);
    // A size in one rule for every line: bytes below 1000 as "N B", above in binary units
    // rounded to three significant digits ("2.01 KB", "15.3 MB", "120 GB").
    static std::wstring FormatSize(std::uint64_t size);
};

} // namespace VRAX::Cli
