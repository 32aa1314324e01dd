#pragma once
#include <chrono>
#include <string>

#include "app/core/ISettingDiscardQuestion.h"
#include "app/shell/IExtractDialogs.h"

namespace VRAX::Cli {

// The overwrite rule of --overwrite.
enum CLI_OVERWRITE : int {
    CLI_OVERWRITE_SETTINGS = 0, // not given: the settings decide, questions are asked
    CLI_OVERWRITE_ASK = 1,
    CLI_OVERWRITE_ALL = 2,
    CLI_OVERWRITE_NONE = 3,
};

// The driver's dialogs as terminal prompts in the program's own texts. Secrets given on the
// command line answer the first password dialog. Without a terminal nothing is waited for:
// a question that would need the user fails (NeedsInput) and an overwrite question keeps the
// existing file.
class CTerminalExtractDialogs : public PortableTivorn::IExtractDialogs,
                                public PortableTivorn::ISettingDiscardQuestion {
public:
    CTerminalExtractDialogs(bool interactive, bool drawProgress);

    // Secrets for the first password dialog of each extraction.
    void SetSuppliedSecrets(const CStringEncryptBuffer& password, std::wstring keyFile);
    void SetOverwrite(CLI_OVERWRITE overwrite) { m_overwrite = overwrite; }
    // A question could not be asked because there is no terminal.
    bool NeedsInput() const { return m_needsInput; }
    // Each file starts afresh: the supplied secrets answer again, no input was needed yet.
    void BeginExtraction() {
        m_needsInput = false;
        m_suppliedUsed = false;
    }

    bool RunWizard(PortableTivorn::CVRAXPortableTivornExtractParam& param) override;
    bool SelectFile(std::wstring& path) override;
    bool AskPassword(const std::wstring& comment,
                     PortableTivorn::CExtractPasswordInput& input) override;
    bool AskPin(const std::vector<const CDeviceKey*>& keys, std::size_t& chosen,
                CStringEncryptBuffer& pin) override;
    bool AskOutputFolder(std::wstring& folder) override;
    void ShowMessage(PortableTivorn::EXTRACT_MESSAGE_KIND kind, const std::wstring& text) override;
    void OnExtractStarted(const std::wstring& archivePath) override;
    void OnExtractProgress(const PortableTivorn::CExtractProgressState& state) override;
    PortableTivorn::EXTRACT_OVERWRITE_ANSWER
    AskOverwrite(const PortableTivorn::CExtractOverwriteQuestion& question) override;
    void OnExtractEnded() override;
    void OnHashProgress(const std::wstring& path) override;
    bool IsCancelRequested() override;

    bool AskDiscardSetting(std::uint32_t code, const std::wstring& text) override;

private:
    // Without a terminal: reports text and remembers that input was needed.
    bool CannotAsk(const std::wstring& text);
    void DrawProgress(bool force);
    void ClearProgress();

    bool m_interactive;
    bool m_drawProgress;
    CLI_OVERWRITE m_overwrite = CLI_OVERWRITE_SETTINGS;
    bool m_needsInput = false;
    bool m_hasSupplied = false;
    bool m_suppliedUsed = false;
    CStringEncryptBuffer m_suppliedPassword;
    std::wstring m_suppliedKeyFile;

    // Progress bars.
    std::wstring m_archiveName;
    PortableTivorn::CExtractProgressState m_state;
    bool m_barsShown = false;
    std::chrono::steady_clock::time_point m_lastDraw{};
};

} // namespace VRAX::Cli
