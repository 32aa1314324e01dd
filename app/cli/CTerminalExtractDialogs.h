#pragma once
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "app/cli/CListingPrinter.h"
#include "app/cli/CRunOutput.h"
#include "app/core/ISettingDiscardQuestion.h"
#include "app/shell/CPromptQuestions.h"
#include "app/shell/IExtractProgressSink.h"
#include "app/shell/IExtractRunner.h"
#include "app/usb/IUSBEnumerator.h"

namespace VRAX::Cli {

// The driver's questions as terminal prompts in the program's own texts, its progress as two
// lines on the terminal, its workers run on the calling thread. Without a terminal nothing is
// waited for: a question that would need the user fails (NeedsInput) and an overwrite question
// keeps the existing file.
class CTerminalExtractDialogs : public PortableTivorn::CPromptQuestions,
                                public PortableTivorn::IExtractProgressSink,
                                public PortableTivorn::IExtractRunner,
                                public PortableTivorn::ISettingDiscardQuestion {
public:
    // Messages, summaries and JSON objects go to output; the bars are drawn only while
    // standard error takes lines.
    CTerminalExtractDialogs(bool interactive, bool drawProgress, CRunOutput& output);

    // Draws nothing and prints no summary (-q).
    void SetQuiet(bool quiet) { m_quiet = quiet; }

    // Each item done is printed to stream as it is written (-v; null: none), above the bars.
    void SetVerbose(std::FILE* stream) { m_verbose = stream; }

    // The USB watcher whose changes wake the password prompt (null: none).
    void SetUSBEnumerator(IUSBEnumerator* enumerator) { m_usbEnumerator = enumerator; }
    // What names the certificates at hand (a USB change redraws the password prompt only when
    // it differs; none: every change does).
    void SetCertificateList(std::function<std::wstring()> list) {
        m_certificateList = std::move(list);
    }
    // A question could not be asked because there is no terminal.
    bool NeedsInput() const { return m_needsInput; }
    // Each file starts afresh: no input was needed yet, nothing damaged.
    // path is the container as the user named it (messages begin with it).
    void BeginExtraction(const std::wstring& path);
    // Where listed items go (null: nowhere).
    void SetListingPrinter(CListingPrinter* printer) { m_printer = printer; }
    // Items of this container reported damaged (a test, or an extraction going on past them).
    std::uint64_t DamagedCount() const { return m_damaged; }
    // Items of this container the host could not take, and items written under a shortened name.
    std::uint64_t FailedCount() const { return m_failed; }
    std::uint64_t RenamedCount() const { return m_renamed; }
    // Include patterns that matched no item of this container.
    std::uint64_t UnmatchedCount() const { return m_unmatched; }
    // The last progress snapshot of this extraction.
    const PortableTivorn::CExtractProgressState& LastState() const { return m_state; }
    // A message box's text as one message line about the current container (see MessageOf).
    void Report(const std::wstring& text);
    void Report(const CRunMessage& message);

    // Questions
    void ShowMessage(PortableTivorn::EXTRACT_MESSAGE_KIND kind, const std::wstring& text) override;
    PortableTivorn::EXTRACT_OVERWRITE_ANSWER
    AskOverwrite(const PortableTivorn::CExtractOverwriteQuestion& question) override;
    bool AskDiscardSetting(std::uint32_t code, const std::wstring& text) override;

    // Progress
    void OnExtractStarted(const std::wstring& archivePath) override;
    void OnExtractProgress(const PortableTivorn::CExtractProgressState& state) override;
    void OnExtractEnded() override;
    void OnListedItem(const PortableTivorn::CExtractListedItem& item) override;
    void OnDamagedItem(const PortableTivorn::CExtractListedItem& item) override;
    void OnFailedItem(const PortableTivorn::CExtractListedItem& item) override;
    void OnRenamedItem(const PortableTivorn::CExtractListedItem& item) override;
    void OnWrittenItem(const PortableTivorn::CExtractListedItem& item) override;
    void OnPatternUnmatched(const std::wstring& pattern) override;
    void OnHashProgress(const std::wstring& path) override;

    // Workers run on the calling thread; Ctrl-C, SIGTERM and SIGHUP cancel them.
    void RunExtraction(PortableTivorn::CExtractWorkerSession& session) override;
    void RunFileHash(PortableTivorn::CFileHashWorkerSession& session) override;
    bool IsCancelRequested() override;

protected:
    bool SelectFile(std::wstring& path) override;
    bool AskPassword(const PortableTivorn::CPasswordQuestion& question,
                     PortableTivorn::CExtractPasswordInput& input) override;
    bool AskPin(const std::vector<const CDeviceKey*>& keys, std::size_t& chosen,
                CStringEncryptBuffer& pin) override;
    bool AskOutputFolder(std::wstring& folder) override;
    bool StopAsking() override;

private:
    // Without a terminal: reports text and remembers that input was needed.
    bool CannotAsk(const std::wstring& text, const std::wstring& hint = {});
    // Ctrl-D at a prompt for a secret: says so (nothing after a signal); false.
    bool InputEnded();
    // A message box's text as one message about the current container.
    CRunMessage MessageOf(const std::wstring& text) const;
    void DrawProgress(bool force);
    void PrintProgressJson(bool force);
    void ClearProgress();

    // The password line; on a USB change while it waits, the certificates are tried again.
    bool ReadPassword(PortableTivorn::CExtractPasswordInput& input, secure::STL::wstring& password);

    bool m_interactive;
    IUSBEnumerator* m_usbEnumerator = nullptr;
    bool m_drawProgress;
    bool m_quiet = false;
    CRunOutput& m_output;
    std::wstring m_currentFile;
    bool m_extracting = false; // the items are being written (the output folder is known)
    bool m_needsInput = false;
    CListingPrinter* m_printer = nullptr;
    std::uint64_t m_damaged = 0;
    std::uint64_t m_failed = 0;
    bool m_failureNamed = false; // the failure that ends the extraction was named with its item
    std::uint64_t m_renamed = 0;
    std::uint64_t m_unmatched = 0;
    std::FILE* m_verbose = nullptr;
    std::function<std::wstring()> m_certificateList;

    // Progress bars.
    std::wstring m_archiveName;
    PortableTivorn::CExtractProgressState m_state;
    bool m_barsShown = false;
    unsigned m_continueSeen = 0;
    std::chrono::steady_clock::time_point m_lastDraw{};
    std::chrono::steady_clock::time_point m_lastJson{};
    std::chrono::steady_clock::time_point m_started{};
};

} // namespace VRAX::Cli
