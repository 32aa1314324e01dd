#pragma once
#include <atomic>
#include <cstdio>
#include <optional>
#include <string>

#include "app/crypto/SecureAllocator.h"

namespace VRAX::Cli {

// The terminal under tivorn-cli: prompts on stderr, answers from stdin, Ctrl-C as a flag.
class CTerminal {
public:
    // Standard input is a terminal: prompts may wait for the user.
    static bool IsInteractive();
    // Standard error is a terminal: progress bars may be drawn.
    static bool CanDrawProgress();

    // SIGINT sets the flag (and interrupts a waiting read) instead of ending the process.
    static void InstallInterruptHandler();
    static bool IsInterrupted();

    // Writes UTF-8 text to stderr.
    static void Print(const std::wstring& text);
    static void Print(std::FILE* stream, const std::wstring& text);

    // One line from stdin without its line break; nothing at end of input or on Ctrl-C.
    static std::optional<std::wstring> ReadLine(const std::wstring& prompt);
    // The same with echo off; the bytes read are held only in wiping storage.
    static bool ReadSecret(const std::wstring& prompt, secure::STL::wstring& secret);
    // The same, ending early with woken set when wakeFd becomes readable before the line is
    // complete (what was typed so far stays in the terminal's line buffer).
    static bool ReadSecret(const std::wstring& prompt, secure::STL::wstring& secret, int wakeFd,
                           bool& woken);

    // UTF-8 into wiping storage (invalid bytes become U+FFFD).
    static void DecodeUtf8(const char* data, std::size_t size, secure::STL::wstring& out);
};

} // namespace VRAX::Cli
