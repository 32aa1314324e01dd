#include "app/cli/CTerminalExtractDialogs.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

#include "app/cli/CTerminal.h"
#include "app/shell/CExtractWorkerSession.h"
#include "app/shell/CFileHashWorkerSession.h"
#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/usb/CDeviceChangeEvent.h"
#include "app/utility/StringTable.h"
#include "library/utility/StringConvert.h"

namespace VRAX::Cli {

using namespace PortableTivorn;

namespace {

constexpr const wchar_t* YES_NO = L" [y/N]: ";
constexpr std::size_t BAR_WIDTH = 30;

std::wstring FileName(const std::wstring& path) {
    const auto at = path.rfind(L'/');
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

std::wstring Bar(std::uint32_t percent, std::size_t width) {
    const std::size_t filled = percent * width / 100;
    wchar_t number[8];
    std::swprintf(number, 8, L"%3u%%", percent);
    return L"[" + std::wstring(filled, L'#') + std::wstring(width - filled, L'-') + L"] " + number;
}

std::wstring Duration(std::uint64_t seconds) {
    wchar_t text[32];
    if (seconds >= 3600) {
        std::swprintf(text, 32, L"%u:%02u:%02u", static_cast<unsigned>(seconds / 3600),
                      static_cast<unsigned>(seconds / 60 % 60),
                      static_cast<unsigned>(seconds % 60));
    } else {
        std::swprintf(text, 32, L"%u:%02u", static_cast<unsigned>(seconds / 60),
                      static_cast<unsigned>(seconds % 60));
    }
    return text;
}

// A line of at most columns columns: text, then tail kept whole when there is room for both.
// The status line: the container's name, then as many figures as fit after a name of at least
// 8 columns, taken by importance (the percentage first) and shown in their own order; the name
// is shortened in the middle to fill the rest.
std::wstring StatusLine(const std::wstring& name, const std::vector<std::wstring>& figures,
                        const std::vector<std::size_t>& importance, std::size_t columns) {
    constexpr std::size_t NAME_LEAST = 8;
    std::vector<bool> shown(figures.size(), false);
    std::size_t width = 0;
    for (const std::size_t at : importance) {
        const std::size_t figure = CTerminal::DisplayWidth(figures[at]);
        if (NAME_LEAST + width + figure <= columns) {
            shown[at] = true;
            width += figure;
        }
    }
    std::wstring tail;
    for (std::size_t at = 0; at < figures.size(); ++at) {
        tail += shown[at] ? figures[at] : std::wstring();
    }
    if (tail.empty()) {
        return CTerminal::FitMiddle(name + figures[importance.front()], columns);
    }
    return CTerminal::FitMiddle(name, columns - width) + tail;
}

// Exact percentages: the dialog's rule (size / 100 as divisor) shows 0 for anything below
// 100 bytes, which on a terminal reads as if nothing happened.
std::uint32_t ExactPercent(std::uint64_t part, std::uint64_t whole, bool complete) {
    if (whole == 0) {
        return complete ? 100 : 0;
    }
    const long double percent = static_cast<long double>(part) * 100 / whole;
    return percent >= 100 ? 100 : static_cast<std::uint32_t>(percent);
}

// One side of the overwrite question: its label padded to width columns, size and time.
std::wstring FileRecord(unsigned label, std::size_t width,
                        const VRAXLibV3::OVFile::CWinFileAttributeData& data) {
    const std::uint64_t size = (std::uint64_t(data.sizeHigh) << 32) | data.sizeLow;
    const std::wstring text = LoadString(label);
    return L"  " + text + std::wstring(width - CTerminal::DisplayWidth(text), L' ') +
           CTerminal::FormatSize(size) + L"  " +
           CVRAXPortableTivornUIUtility::FormatTime(data.writeTime) + L"\n";
}

std::wstring Lower(std::wstring text) {
    for (auto& c : text) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    return text;
}

} // namespace

CTerminalExtractDialogs::CTerminalExtractDialogs(bool interactive, bool drawProgress,
                                                 CRunOutput& output)
    : m_interactive(interactive), m_drawProgress(drawProgress && output.TextOnStderr()),
      m_output(output) {}

void CTerminalExtractDialogs::BeginExtraction(const std::wstring& path) {
    m_needsInput = false;
    m_currentFile = path;
    m_extracting = false;
    m_state = CExtractProgressState();
    m_damaged = 0;
    m_failed = 0;
    m_failureNamed = false;
    m_renamed = 0;
    m_unmatched = 0;
}

void CTerminalExtractDialogs::OnListedItem(const CExtractListedItem& item) {
    if (m_printer != nullptr) {
        m_printer->Item(item);
    }
}

void CTerminalExtractDialogs::OnDamagedItem(const CExtractListedItem& item) {
    ++m_damaged;
    Report(CRunMessage{m_currentFile, {}, item.path, LoadString(IDS_ANALYSIS_FAILED)});
}

void CTerminalExtractDialogs::OnFailedItem(const CExtractListedItem& item) {
    ++m_failed;
    m_failureNamed = item.endsRun;
    Report(CRunMessage{m_currentFile,
                       {},
                       item.path,
                       LoadString(IDS_ITEM_WRITE_FAILED) + L": " +
                           VRAXLibV3::utility::FromUtf8(std::strerror(item.systemError))});
}

void CTerminalExtractDialogs::OnRenamedItem(const CExtractListedItem& item) {
    ++m_renamed;
    if (m_verbose != nullptr) {
        return; // -v's line shows both names
    }
    Report(CRunMessage{
        m_currentFile, {}, item.path, LoadString(IDS_ITEM_RENAMED) + L": " + item.hostPath});
}

void CTerminalExtractDialogs::OnWrittenItem(const CExtractListedItem& item) {
    if (m_verbose == nullptr) {
        return;
    }
    // Above the bars: they go while the line is printed and come back under it at once, so
    // that many small items do not keep them hidden. A line into a file or pipe leaves them.
    const bool shared = m_barsShown && ::isatty(::fileno(m_verbose)) == 1;
    if (shared) {
        ClearProgress();
    }
    m_output.Written(m_verbose, m_currentFile, item);
    if (shared) {
        DrawProgress(true);
    }
}

void CTerminalExtractDialogs::OnPatternUnmatched(const std::wstring& pattern) {
    ++m_unmatched;
    Report(CRunMessage{m_currentFile, {}, {}, pattern + L": no item matches this pattern"});
}

void CTerminalExtractDialogs::Report(const std::wstring& text) {
    Report(MessageOf(text));
}

void CTerminalExtractDialogs::Report(const CRunMessage& message) {
    ClearProgress();
    m_output.Message(message);
}

CRunMessage CTerminalExtractDialogs::MessageOf(const std::wstring& text) const {
    return CRunOutput::MessageOf(text, m_currentFile, m_extracting ? &m_state.baseFolder : nullptr);
}

bool CTerminalExtractDialogs::CannotAsk(const std::wstring& text, const std::wstring& hint) {
    m_needsInput = true;
    CRunMessage message = MessageOf(text);
    message.text += hint;
    Report(message);
    return false;
}

bool CTerminalExtractDialogs::InputEnded() {
    // A signal says nothing here: the run ends by it.
    if (!CTerminal::IsInterrupted()) {
        Report(CRunMessage{m_currentFile, {}, {}, L"not unlocked: the input ended at the prompt"});
    }
    return false;
}

bool CTerminalExtractDialogs::SelectFile(std::wstring& path) {
    if (!m_interactive) {
        return CannotAsk(LoadString(IDS_NO_CONTAINER));
    }
    auto line = CTerminal::ReadLine(LoadString(IDS_NO_CONTAINER) + L": ");
    if (!line) {
        return false;
    }
    path = *line;
    return true;
}

bool CTerminalExtractDialogs::AskPassword(const CPasswordQuestion& question,
                                          CExtractPasswordInput& input) {
    ClearProgress();
    if (!m_interactive || CTerminal::IsInterrupted()) {
        return m_interactive ? false
                             : CannotAsk(LoadString(IDS_NO_SECRET),
                                         L" (give it with --password-file, --password-fd or "
                                         L"--key-file)");
    }
    std::wstring text = LoadString(IDS_NO_SECRET);
    if (!question.comment.empty()) {
        text = LoadString(IDS_COMMENT) + L"\n" + CTerminal::EscapeText(question.comment) + L"\n\n" +
               text;
    }
    CTerminal::Prompt(text + L"\n");
    secure::STL::wstring password;
    if (!ReadPassword(input, password)) {
        return InputEnded();
    }
    if (input.unlocked) {
        return true;
    }
    input.password.Set(password);
    // A key file is asked for only where one can open the container.
    if (question.keyFileAccepted) {
        auto keyFile = CTerminal::ReadLine(LoadString(IDS_CLI_KEY_FILE_FIELD));
        if (!keyFile) {
            return InputEnded();
        }
        input.keyFilePath = *keyFile;
    }
    return true;
}

bool CTerminalExtractDialogs::ReadPassword(CExtractPasswordInput& input,
                                           secure::STL::wstring& password) {
    // Registered while the prompt waits, as the password dialog is while it is shown.
    USB::CDeviceChangeEvent changed;
    const bool watching = m_usbEnumerator != nullptr && input.authenticateAutomatically &&
                          changed.GetDescriptor() >= 0 && m_usbEnumerator->AddListener(&changed);
    const auto unregister = [&](void*) {
        if (watching) {
            m_usbEnumerator->RemoveListener(&changed);
        }
    };
    const std::unique_ptr<void, decltype(unregister)> registration(&changed, unregister);
    std::wstring certificates = m_certificateList ? m_certificateList() : std::wstring();
    bool drawPrompt = true;
    for (;;) {
        bool woken = false;
        if (CTerminal::ReadSecret(LoadString(IDS_CLI_PASSWORD_FIELD), password,
                                  watching ? changed.GetDescriptor() : -1, woken, drawPrompt)) {
            return true;
        }
        if (!woken) {
            return false;
        }
        // A memory came or went: a certificate on it may unlock without the password.
        changed.Clear();
        if (input.authenticateAutomatically()) {
            input.unlocked = true;
            return true;
        }
        // What was typed stays in the terminal's line; the prompt is drawn again only when
        // the certificates at hand changed, with one line saying so.
        const std::wstring now = m_certificateList ? m_certificateList() : std::wstring();
        drawPrompt = now != certificates;
        if (drawPrompt) {
            certificates = now;
            CTerminal::Prompt(L"\n" + LoadString(IDS_CLI_CERTIFICATES_CHANGED) + L"\n");
        }
    }
}

bool CTerminalExtractDialogs::AskPin(const std::vector<const CDeviceKey*>& keys,
                                     std::size_t& chosen, CStringEncryptBuffer& pin) {
    ClearProgress();
    if (keys.empty()) {
        return false;
    }
    if (!m_interactive) {
        return CannotAsk(LoadString(IDS_PIN_PROMPT));
    }
    std::wstring text = LoadString(IDS_PIN_PROMPT) + L"\n";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const CDeviceKey& key = *keys[i];
        const bool usb = key.GetSourceType() == CDeviceKey::DEVICEKEY_SOURCE_USB;
        const std::wstring place = !usb                              ? LoadString(IDS_THIS_PC)
                                   : !key.GetLocationLabel().empty() ? key.GetLocationLabel()
                                                                     : key.GetMountPoint();
        const std::wstring name = CTerminal::EscapeName(key.GetProperty().name);
        text += L"  " + std::to_wstring(i + 1) + L") " +
                (place.empty() ? name : CTerminal::EscapeName(place) + L" - " + name) + L"\n";
    }
    CTerminal::Prompt(text);
    chosen = 0;
    if (keys.size() > 1) {
        auto line = CTerminal::ReadLine(LoadString(IDS_CLI_PIN_CHOICE));
        if (!line) {
            return false;
        }
        const long number = std::wcstol(line->c_str(), nullptr, 10);
        chosen = number >= 1 && static_cast<std::size_t>(number) <= keys.size()
                     ? static_cast<std::size_t>(number - 1)
                     : 0;
    }
    secure::STL::wstring typed;
    if (!CTerminal::ReadSecret(LoadString(IDS_CLI_PIN_FIELD), typed)) {
        return false;
    }
    pin.Set(typed);
    return true;
}

bool CTerminalExtractDialogs::AskOutputFolder(std::wstring& folder) {
    ClearProgress();
    if (!m_interactive) {
        return CannotAsk(LoadString(IDS_NO_FOLDER));
    }
    CTerminal::Prompt(LoadString(IDS_OUTPUT_EMPTY_NOTE) + L"\n");
    auto line = CTerminal::ReadLine(LoadString(IDS_CLI_OUTPUT_FIELD));
    if (!line) {
        return false;
    }
    folder = *line;
    return true;
}

void CTerminalExtractDialogs::ShowMessage(EXTRACT_MESSAGE_KIND kind, const std::wstring& text) {
    if (kind == EXTRACT_MESSAGE_ERROR && m_failureNamed) {
        // The item line said what failed and why; the desktop program's "decryption failed"
        // message would only repeat it, wrongly.
        m_failureNamed = false;
        return;
    }
    Report(text);
}

void CTerminalExtractDialogs::OnExtractStarted(const std::wstring& archivePath) {
    m_extracting = true;
    m_archiveName = CTerminal::EscapeName(FileName(archivePath));
    m_state = CExtractProgressState();
    m_started = std::chrono::steady_clock::now();
    DrawProgress(true);
}

void CTerminalExtractDialogs::OnExtractProgress(const CExtractProgressState& state) {
    m_state = state;
    DrawProgress(false);
}

EXTRACT_OVERWRITE_ANSWER
CTerminalExtractDialogs::AskOverwrite(const CExtractOverwriteQuestion& question) {
    if (!m_interactive) {
        return EXTRACT_OVERWRITE_NO_ALL;
    }
    ClearProgress();
    // The item as the container holds it (the file below the output folder), which tells
    // apart two items of the same name in different folders.
    std::wstring item = CRunOutput::Below(question.path, m_state.baseFolder);
    if (item.empty() || m_state.baseFolder.empty()) {
        item = question.path;
    }
    std::wstring headline = LoadString(IDS_OVERWRITE_HEADLINE);
    const auto at = headline.find(L"%s");
    if (at != std::wstring::npos) {
        headline.replace(at, 2, CTerminal::EscapeName(item));
    }
    const std::size_t width =
        std::max(CTerminal::DisplayWidth(LoadString(IDS_CLI_OVERWRITE_EXISTING)),
                 CTerminal::DisplayWidth(LoadString(IDS_CLI_OVERWRITE_ARCHIVED))) +
        1;
    CTerminal::Prompt(headline + L"\n" +
                      FileRecord(IDS_CLI_OVERWRITE_EXISTING, width, question.existing) +
                      FileRecord(IDS_CLI_OVERWRITE_ARCHIVED, width, question.archived));
    for (;;) {
        auto line = CTerminal::ReadLine(LoadString(IDS_CLI_OVERWRITE_CHOICES));
        if (!line) {
            return EXTRACT_OVERWRITE_CANCEL;
        }
        const std::wstring answer = Lower(*line);
        if (answer == L"y" || answer == L"はい") {
            return EXTRACT_OVERWRITE_YES;
        }
        if (answer == L"a" || answer == L"全てはい") {
            return EXTRACT_OVERWRITE_YES_ALL;
        }
        if (answer == L"n" || answer == L"いいえ") {
            return EXTRACT_OVERWRITE_NO;
        }
        if (answer == L"o" || answer == L"全ていいえ") {
            return EXTRACT_OVERWRITE_NO_ALL;
        }
        if (answer == L"c" || answer == L"キャンセル") {
            return EXTRACT_OVERWRITE_CANCEL;
        }
    }
}

void CTerminalExtractDialogs::OnExtractEnded() {
    if (m_output.Json()) {
        PrintProgressJson(true); // the last step: everything done
    }
    // The bars go; the summary or a message takes their place.
    ClearProgress();
}

void CTerminalExtractDialogs::OnHashProgress(const std::wstring&) {}

bool CTerminalExtractDialogs::IsCancelRequested() {
    return CTerminal::IsInterrupted();
}

bool CTerminalExtractDialogs::StopAsking() {
    return CTerminal::IsInterrupted();
}

void CTerminalExtractDialogs::RunExtraction(CExtractWorkerSession& session) {
    session.RunToEnd();
}

void CTerminalExtractDialogs::RunFileHash(CFileHashWorkerSession& session) {
    session.RunToEnd();
}

bool CTerminalExtractDialogs::AskDiscardSetting(std::uint32_t, const std::wstring& text) {
    if (!m_interactive) {
        return CannotAsk(text);
    }
    auto line = CTerminal::ReadLine(text + YES_NO);
    return line && (Lower(*line) == L"y" || Lower(*line) == L"yes" || *line == L"はい");
}

void CTerminalExtractDialogs::PrintProgressJson(bool force) {
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - m_lastJson < std::chrono::milliseconds(100)) {
        return;
    }
    m_lastJson = now;
    m_output.Progress(m_currentFile, m_state);
}

void CTerminalExtractDialogs::DrawProgress(bool force) {
    if (m_output.Json()) {
        PrintProgressJson(force);
    }
    if (!m_drawProgress || m_quiet) {
        return;
    }
    // Lines drawn before a stop may have scrolled away under the shell's: start afresh below.
    if (m_continueSeen != CTerminal::ContinueCount()) {
        m_continueSeen = CTerminal::ContinueCount();
        m_barsShown = false;
    }
    // In the background (Ctrl-Z then bg, or started with &) nothing is drawn.
    if (!CTerminal::IsForeground()) {
        m_barsShown = false;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // At most ten redraws a second, so that drawing never slows the extraction.
    if (!force && m_barsShown && now - m_lastDraw < std::chrono::milliseconds(100)) {
        return;
    }
    m_lastDraw = now;
    // One column is kept free: a line that fills the last column wraps on some terminals.
    const int columns = CTerminal::Columns();
    const std::size_t room = columns > 10 ? static_cast<std::size_t>(columns - 1) : 9;

    const std::uint64_t done = m_state.doneSize + m_state.itemWritten;
    const double seconds = std::chrono::duration<double>(now - m_started).count();
    const double rate = seconds > 0.2 ? static_cast<double>(done) / seconds : 0;
    // Shown in this order; on a narrow terminal the last in importance go first.
    enum { FIGURE_PERCENT, FIGURE_SIZES, FIGURE_RATE, FIGURE_ETA, FIGURE_ITEMS, FIGURE_COUNT };
    std::vector<std::wstring> figures(FIGURE_COUNT);
    figures[FIGURE_SIZES] =
        L"  " + CTerminal::FormatSize(done) + L" / " + CTerminal::FormatSize(m_state.totalSize);
    if (rate > 0) {
        figures[FIGURE_RATE] =
            L"  " + CTerminal::FormatSize(static_cast<std::uint64_t>(rate)) + L"/s";
        if (m_state.totalSize > done) {
            figures[FIGURE_ETA] =
                L"  ETA " + Duration(static_cast<std::uint64_t>((m_state.totalSize - done) / rate));
        }
    }
    figures[FIGURE_ITEMS] = L"  items " + std::to_wstring(m_state.doneCount) + L"/" +
                            std::to_wstring(m_state.totalCount);

    const bool complete = m_state.totalCount != 0 && m_state.doneCount == m_state.totalCount;
    const std::uint32_t overall = ExactPercent(done, m_state.totalSize, complete);
    const std::uint32_t item =
        ExactPercent(m_state.itemWritten, m_state.itemSize, complete || overall == 100);
    const std::size_t barWidth = std::min<std::size_t>(BAR_WIDTH, room / 3);

    wchar_t percent[8];
    std::swprintf(percent, 8, L"  %u%%", overall);
    figures[FIGURE_PERCENT] = percent;
    const std::wstring bar = Bar(item, barWidth) + L"  ";
    const std::size_t barColumns = CTerminal::DisplayWidth(bar);

    std::wstring text = m_barsShown ? L"\033[2A" : L"";
    text +=
        L"\r\033[K" +
        StatusLine(m_archiveName, figures,
                   {FIGURE_PERCENT, FIGURE_ITEMS, FIGURE_SIZES, FIGURE_RATE, FIGURE_ETA}, room) +
        L"\n";
    text += L"\r\033[K" +
            (barColumns < room ? bar + CTerminal::FitMiddle(CTerminal::EscapeName(m_state.itemName),
                                                            room - barColumns)
                               : CTerminal::FitMiddle(bar, room)) +
            L"\n";
    CTerminal::Print(text);
    m_barsShown = true;
}

void CTerminalExtractDialogs::ClearProgress() {
    // Only the two lines just drawn, never lines that are no longer ours.
    if (m_barsShown && m_continueSeen == CTerminal::ContinueCount() && CTerminal::IsForeground()) {
        // Prompts and messages replace the bars; the next refresh draws them below.
        CTerminal::Print(L"\033[2A\r\033[J");
    }
    m_barsShown = false;
}

} // namespace VRAX::Cli
