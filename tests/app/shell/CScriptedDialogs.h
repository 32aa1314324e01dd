/*
 * Scripts the extraction front end's dialogs for tests. One object answers file, password, PIN,
 * folder and overwrite prompts by popping the front of a queue for each kind, and logs every
 * prompt and message into calls as it happens. FrontEnd() wraps the object in a CExtractFrontEnd
 * so the driver talks to it as its front end. Progress reports, cancel polling and the worker
 * sessions go through it too, with each session run by RunToEnd inside the call that receives it.
 * Tests fill the queues before driving and read calls, errors, infos and questions afterwards.
 */
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/shell/CExtractFrontEnd.h"
#include "app/shell/CExtractWorkerSession.h"
#include "app/shell/CFileHashWorkerSession.h"
#include "app/shell/CPromptQuestions.h"

namespace tivorn::test {

// Answers the driver's dialogs from a script and records what was asked. An exhausted script
// answers Cancel.
class CScriptedDialogs : public VRAX::PortableTivorn::CPromptQuestions,
                         public VRAX::PortableTivorn::IExtractProgressSink,
                         public VRAX::PortableTivorn::IExtractRunner {
public:
    // The driver's view of this front end.
    VRAX::PortableTivorn::CExtractFrontEnd FrontEnd() {
        return VRAX::PortableTivorn::CExtractFrontEnd(*this);
    }

    using EXTRACT_OVERWRITE_ANSWER = VRAX::PortableTivorn::EXTRACT_OVERWRITE_ANSWER;

    struct CPassword {
        std::wstring password;
        std::wstring keyFile;
    };
    struct CPin {
        std::size_t chosen = 0;
        std::wstring pin;
    };

    // An empty optional in one of these queues acts as a cancelled dialog and is consumed; an
    // empty queue cancels without consuming anything.
    std::deque<std::optional<std::wstring>> files;
    std::deque<std::optional<CPassword>> passwords;
    std::deque<std::optional<CPin>> pins;
    std::deque<std::optional<std::wstring>> folders;
    // Once this queue is empty, every overwrite question answers EXTRACT_OVERWRITE_CANCEL.
    std::deque<EXTRACT_OVERWRITE_ANSWER> overwrites;
    // Polled as the cancel request; null: never.
    std::function<bool()> cancel;
    // A USB change while the next password dialog is open: this runs first (a memory is
    // mounted), then what the front end does on the change, the automatic unlock. The dialog
    // ends as "unlocked" when that unlocks, otherwise it answers from the script.
    std::function<void()> deviceChange;

    // What happened, in order: "file", "password", "pin:NAME,NAME", "folder", "overwrite:NAME",
    // "started", "ended", "hash", and "error:TEXT" / "info:TEXT" for messages.
    std::vector<std::wstring> calls;
    std::vector<std::wstring> errors;
    std::vector<std::wstring> infos;
    std::vector<VRAX::PortableTivorn::CExtractOverwriteQuestion> questions;
    std::wstring archivePath;
    int progress = 0;
    VRAX::PortableTivorn::CExtractProgressState lastState;

    // Calls other than progress refreshes.
    std::vector<std::wstring> Asked() const {
        // For example calls of file, started, hash, ended and info:Done give file and info:Done;
        // wizard and unlocked entries are kept.
        std::vector<std::wstring> asked;
        for (const auto& call : calls) {
            if (call != L"started" && call != L"ended" && call != L"hash") {
                asked.push_back(call);
            }
        }
        return asked;
    }

    bool RunWizard(VRAX::PortableTivorn::CExtractInputCheck&) override {
        calls.push_back(L"wizard");
        return false;
    }
    bool SelectFile(std::wstring& path) override {
        calls.push_back(L"file");
        return Take(files, path);
    }
    bool AskPassword(const VRAX::PortableTivorn::CPasswordQuestion&,
                     VRAX::PortableTivorn::CExtractPasswordInput& input) override {
        calls.push_back(L"password");
        if (deviceChange) {
            // exchange clears deviceChange before running it, so the change belongs to this one
            // password dialog only.
            std::exchange(deviceChange, nullptr)();
            // The automatic unlock is tried only when the driver supplied one; if it fails, the
            // dialog falls through to the script.
            if (input.authenticateAutomatically && input.authenticateAutomatically()) {
                calls.push_back(L"unlocked");
                input.unlocked = true;
                return true;
            }
        }
        std::optional<CPassword> answer;
        if (!passwords.empty()) {
            answer = passwords.front();
            passwords.pop_front();
        }
        if (!answer) {
            return false;
        }
        input.password.Set(secure::STL::wstring(answer->password.c_str()));
        input.keyFilePath = answer->keyFile;
        return true;
    }
    bool AskPin(const std::vector<const VRAX::CDeviceKey*>& keys, std::size_t& chosen,
                VRAX::CStringEncryptBuffer& pin) override {
        std::wstring call = L"pin:";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Keys named A and B log "pin:A,B"; chosen is taken from the script as an index into
            // keys.
            call += (i > 0 ? L"," : L"") + keys[i]->GetProperty().name;
        }
        calls.push_back(call);
        std::optional<CPin> answer;
        if (!pins.empty()) {
            answer = pins.front();
            pins.pop_front();
        }
        if (!answer) {
            return false;
        }
        chosen = answer->chosen;
        pin.Set(secure::STL::wstring(answer->pin.c_str()));
        return true;
    }
    bool AskOutputFolder(std::wstring& folder) override {
        calls.push_back(L"folder");
        return Take(folders, folder);
    }
    void ShowMessage(VRAX::PortableTivorn::EXTRACT_MESSAGE_KIND kind,
                     const std::wstring& text) override {
        const bool error = kind == VRAX::PortableTivorn::EXTRACT_MESSAGE_ERROR;
        // The text goes into calls with its kind prefix and into errors or infos without it, so
        // tests can check order and content separately.
        calls.push_back((error ? L"error:" : L"info:") + text);
        (error ? errors : infos).push_back(text);
    }
    void OnExtractStarted(const std::wstring& path) override {
        calls.push_back(L"started");
        archivePath = path;
    }
    void OnExtractProgress(const VRAX::PortableTivorn::CExtractProgressState& state) override {
        ++progress;
        lastState = state;
    }
    EXTRACT_OVERWRITE_ANSWER
    AskOverwrite(const VRAX::PortableTivorn::CExtractOverwriteQuestion& question) override {
        const auto slash = question.path.rfind(L'/');
        // Only the name after the last slash is logged; with no slash rfind gives npos, npos + 1
        // wraps to 0, and the whole path is logged.
        calls.push_back(L"overwrite:" + question.path.substr(slash + 1));
        questions.push_back(question);
        if (overwrites.empty()) {
            return VRAX::PortableTivorn::EXTRACT_OVERWRITE_CANCEL;
        }
        const auto answer = overwrites.front();
        overwrites.pop_front();
        return answer;
    }
    void OnExtractEnded() override { calls.push_back(L"ended"); }
    void OnHashProgress(const std::wstring&) override {
        // Back-to-back hash reports collapse into one "hash" entry, so calls does not depend on
        // how many reports arrive.
        if (calls.empty() || calls.back() != L"hash") {
            calls.push_back(L"hash");
        }
    }
    // With no cancel function set, cancel is never requested.
    bool IsCancelRequested() override { return cancel && cancel(); }
    void RunExtraction(VRAX::PortableTivorn::CExtractWorkerSession& session) override {
        // The session runs to its end inside this call, so the driver's call returns only after
        // the whole extraction.
        session.RunToEnd();
    }
    void RunFileHash(VRAX::PortableTivorn::CFileHashWorkerSession& session) override {
        session.RunToEnd();
    }

protected:
    // Prompt loops stop on the same cancel request the workers poll.
    bool StopAsking() override { return IsCancelRequested(); }

private:
    // Gives false without popping when the queue is empty, false with popping when the front is an
    // empty optional, and otherwise copies the text into out and pops.
    static bool Take(std::deque<std::optional<std::wstring>>& script, std::wstring& out) {
        if (script.empty() || !script.front()) {
            if (!script.empty()) {
                script.pop_front();
            }
            return false;
        }
        out = *script.front();
        script.pop_front();
        return true;
    }
};

} // namespace tivorn::test
