#include "app/cli/CTerminalExtractDialogs.h"

#include <cwchar>

#include "app/cli/CTerminal.h"
#include "app/shell/CVRAXPortableTivornExtractParam.h"
#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/utility/StringTable.h"

namespace VRAX::Cli {

using namespace PortableTivorn;

namespace {

// Texts of the dialogs' own labels.
constexpr const wchar_t* PASSWORD_LABEL = L"パスワードを入力、またはファイルを指定してください";
constexpr const wchar_t* PASSWORD_FIELD = L"パスワード: ";
constexpr const wchar_t* KEY_FILE_FIELD = L"ファイル: ";
constexpr const wchar_t* COMMENT_LABEL = L"コメント...";
constexpr const wchar_t* PIN_LABEL =
    L"宛先指定ロックを解除するには暗証番号が必要です\n暗証番号を入力してください";
constexpr const wchar_t* PIN_FIELD = L"暗証番号: ";
constexpr const wchar_t* PIN_CHOICE = L"番号: ";
constexpr const wchar_t* OUTPUT_NOTE = L"空白を指定した場合は、デスクトップに出力します";
constexpr const wchar_t* OUTPUT_FIELD = L"出力先: ";
constexpr const wchar_t* OVERWRITE_CHOICES =
    L"はい(Y) / 全てはい(A) / いいえ(N) / 全ていいえ(O) / キャンセル(C): ";
constexpr const wchar_t* YES_NO = L" [y/N]: ";
constexpr int BAR_WIDTH = 30;

std::wstring FileName(const std::wstring& path) {
    const auto at = path.rfind(L'/');
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

std::wstring Bar(std::uint32_t percent) {
    const int filled = static_cast<int>(percent) * BAR_WIDTH / 100;
    wchar_t number[8];
    std::swprintf(number, 8, L"%3u%%", percent);
    return L"[" + std::wstring(filled, L'#') + std::wstring(BAR_WIDTH - filled, L'-') + L"] " +
           number;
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

std::wstring FileRecord(const VRAXLibV3::OVFile::CWinFileAttributeData& data) {
    const std::uint64_t size = (std::uint64_t(data.sizeHigh) << 32) | data.sizeLow;
    return CVRAXPortableTivornUIUtility::FormatSize(size) + L"\n  " +
           CVRAXPortableTivornUIUtility::FormatTime(data.writeTime);
}

std::wstring Lower(std::wstring text) {
    for (auto& c : text) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    return text;
}

} // namespace

CTerminalExtractDialogs::CTerminalExtractDialogs(bool interactive, bool drawProgress)
    : m_interactive(interactive), m_drawProgress(drawProgress) {}

void CTerminalExtractDialogs::SetSuppliedSecrets(const CStringEncryptBuffer& password,
                                                 std::wstring keyFile) {
    m_suppliedPassword = password;
    m_suppliedKeyFile = std::move(keyFile);
    m_hasSupplied = !password.IsEmpty() || !m_suppliedKeyFile.empty();
}

bool CTerminalExtractDialogs::CannotAsk(const std::wstring& text) {
    m_needsInput = true;
    ClearProgress();
    CTerminal::Print(text + L"\n");
    return false;
}

bool CTerminalExtractDialogs::RunWizard(CVRAXPortableTivornExtractParam&) {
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

bool CTerminalExtractDialogs::AskPassword(const std::wstring& comment,
                                          CExtractPasswordInput& input) {
    ClearProgress();
    if (m_hasSupplied && !m_suppliedUsed) {
        // The command line's secrets answer the first time only; a wrong one is asked for.
        m_suppliedUsed = true;
        input.password = m_suppliedPassword;
        input.keyFilePath = m_suppliedKeyFile;
        return true;
    }
    if (!m_interactive || CTerminal::IsInterrupted()) {
        return m_interactive ? false : CannotAsk(PASSWORD_LABEL);
    }
    std::wstring text = PASSWORD_LABEL;
    if (!comment.empty()) {
        text = std::wstring(COMMENT_LABEL) + L"\n" + comment + L"\n\n" + text;
    }
    CTerminal::Print(text + L"\n");
    secure::STL::wstring password;
    if (!CTerminal::ReadSecret(PASSWORD_FIELD, password)) {
        return false;
    }
    input.password.Set(password);
    auto keyFile = CTerminal::ReadLine(KEY_FILE_FIELD);
    if (!keyFile) {
        return false;
    }
    input.keyFilePath = *keyFile;
    return true;
}

bool CTerminalExtractDialogs::AskPin(const std::vector<const CDeviceKey*>& keys,
                                     std::size_t& chosen, CStringEncryptBuffer& pin) {
    ClearProgress();
    if (keys.empty()) {
        return false;
    }
    if (!m_interactive) {
        return CannotAsk(PIN_LABEL);
    }
    std::wstring text = std::wstring(PIN_LABEL) + L"\n";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const CDeviceKey& key = *keys[i];
        const std::wstring place = key.GetSourceType() == CDeviceKey::DEVICEKEY_SOURCE_USB
                                       ? key.GetMountPoint()
                                       : LoadString(IDS_THIS_PC);
        const std::wstring name = key.GetProperty().name;
        text += L"  " + std::to_wstring(i + 1) + L") " +
                (place.empty() ? name : place + L" - " + name) + L"\n";
    }
    CTerminal::Print(text);
    chosen = 0;
    if (keys.size() > 1) {
        auto line = CTerminal::ReadLine(PIN_CHOICE);
        if (!line) {
            return false;
        }
        const long number = std::wcstol(line->c_str(), nullptr, 10);
        chosen = number >= 1 && static_cast<std::size_t>(number) <= keys.size()
                     ? static_cast<std::size_t>(number - 1)
                     : 0;
    }
    secure::STL::wstring typed;
    if (!CTerminal::ReadSecret(PIN_FIELD, typed)) {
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
    CTerminal::Print(std::wstring(OUTPUT_NOTE) + L"\n");
    auto line = CTerminal::ReadLine(OUTPUT_FIELD);
    if (!line) {
        return false;
    }
    folder = *line;
    return true;
}

void CTerminalExtractDialogs::ShowMessage(EXTRACT_MESSAGE_KIND, const std::wstring& text) {
    ClearProgress();
    CTerminal::Print(text + L"\n");
}

void CTerminalExtractDialogs::OnExtractStarted(const std::wstring& archivePath) {
    m_archiveName = FileName(archivePath);
    m_state = CExtractProgressState();
    DrawProgress(true);
}

void CTerminalExtractDialogs::OnExtractProgress(const CExtractProgressState& state) {
    m_state = state;
    DrawProgress(false);
}

EXTRACT_OVERWRITE_ANSWER
CTerminalExtractDialogs::AskOverwrite(const CExtractOverwriteQuestion& question) {
    if (m_overwrite == CLI_OVERWRITE_NONE || (!m_interactive && m_overwrite != CLI_OVERWRITE_ALL)) {
        return EXTRACT_OVERWRITE_NO_ALL;
    }
    if (m_overwrite == CLI_OVERWRITE_ALL) {
        return EXTRACT_OVERWRITE_YES_ALL;
    }
    ClearProgress();
    std::wstring headline = LoadString(IDS_OVERWRITE_HEADLINE);
    const auto at = headline.find(L"%s");
    if (at != std::wstring::npos) {
        headline.replace(at, 2, FileName(question.path));
    }
    CTerminal::Print(headline + L"\n  " + FileRecord(question.existing) + L"\n→ " +
                     FileRecord(question.archived) + L"\n");
    for (;;) {
        auto line = CTerminal::ReadLine(OVERWRITE_CHOICES);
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
    if (m_barsShown) {
        DrawProgress(true);
        m_barsShown = false; // the last state stays on screen
    }
}

void CTerminalExtractDialogs::OnHashProgress(const std::wstring&) {}

bool CTerminalExtractDialogs::IsCancelRequested() {
    return CTerminal::IsInterrupted();
}

bool CTerminalExtractDialogs::AskDiscardSetting(std::uint32_t, const std::wstring& text) {
    if (!m_interactive) {
        return CannotAsk(text);
    }
    auto line = CTerminal::ReadLine(text + YES_NO);
    return line && (Lower(*line) == L"y" || Lower(*line) == L"yes" || *line == L"はい");
}

void CTerminalExtractDialogs::DrawProgress(bool force) {
    if (!m_drawProgress) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (!force && m_barsShown && now - m_lastDraw < std::chrono::milliseconds(100)) {
        return;
    }
    m_lastDraw = now;
    std::wstring text = m_barsShown ? L"\033[2A" : L"";
    const bool complete = m_state.totalCount != 0 && m_state.doneCount == m_state.totalCount;
    const std::uint32_t overall = ExactPercent(m_state.doneSize, m_state.totalSize, complete);
    const std::uint32_t item =
        ExactPercent(m_state.itemWritten, m_state.itemSize, complete || overall == 100);
    text += L"\r\033[K" + Bar(overall) + L"  " + m_archiveName + L"\n";
    text += L"\r\033[K" + Bar(item) + L"  " + m_state.itemName + L"\n";
    CTerminal::Print(text);
    m_barsShown = true;
}

void CTerminalExtractDialogs::ClearProgress() {
    if (m_barsShown) {
        // Prompts and messages replace the bars; the next refresh draws them below.
        CTerminal::Print(L"\033[2A\r\033[J");
        m_barsShown = false;
    }
}

} // namespace VRAX::Cli
