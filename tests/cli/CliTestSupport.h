#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tivorn::test {

// The settings, this PC's certificate and the user key ID the program uses: files in folder
// (the last two absent), never the build folder's.
inline void UseOwnFiles(const std::string& folder) {
    ::setenv("TIVORN_SETTINGS_FILE", (folder + "/vraxtv.dat").c_str(), 1);
    ::setenv("TIVORN_KEY_FILE", (folder + "/none/key.dat").c_str(), 1);
    ::setenv("TIVORN_USER_KEY_ID_FILE", (folder + "/none/id").c_str(), 1);
}

struct CRun {
    int status = -1;
    std::string out; // stdout and stderr together
};

// Runs tivorn-cli through the shell in a session of its own, so that it has no controlling
// terminal even when the tests run in one. prefix goes before the program (e.g. "cd X &&").
inline CRun RunCli(const std::string& arguments, const std::string& prefix = "",
                   const std::string& input = "</dev/null") {
    CRun run;
    const std::string command = prefix + " setsid -w " + std::string(TIVORN_CLI_PATH) + " " +
                                arguments + " " + input + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        run.out.append(buffer.data(), n);
    }
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// tivorn-cli on a pseudo-terminal of the given width: the test types as a user would.
// stderrFile, when given, receives standard error instead of the terminal.
class CPtyRun {
public:
    explicit CPtyRun(const std::vector<std::string>& arguments, unsigned short columns = 80,
                     const std::string& directory = "", const std::string& stderrFile = "") {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        m_pid = ::forkpty(&m_master, nullptr, nullptr, &size);
        if (m_pid == 0) {
            if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
                ::_exit(126);
            }
            if (!stderrFile.empty()) {
                const int fd = ::open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                ::dup2(fd, STDERR_FILENO);
            }
            std::vector<char*> argv;
            std::string program = TIVORN_CLI_PATH;
            argv.push_back(program.data());
            std::vector<std::string> copy = arguments;
            for (auto& a : copy) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~CPtyRun() {
        if (m_master >= 0) {
            ::close(m_master);
        }
        if (m_pid > 0 && !m_waited) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    CPtyRun(const CPtyRun&) = delete;
    CPtyRun& operator=(const CPtyRun&) = delete;

    // Reads until text appears (true) or the program ends (false).
    bool WaitFor(const std::string& text) {
        while (output.find(text, m_seen) == std::string::npos) {
            if (!ReadMore()) {
                return false;
            }
        }
        m_seen = output.find(text, m_seen) + text.size();
        return true;
    }
    void Type(const std::string& text) {
        ASSERT_EQ(::write(m_master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    int Finish() {
        while (ReadMore()) {
        }
        int raw = 0;
        ::waitpid(m_pid, &raw, 0);
        m_waited = true;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }

    std::string output;

private:
    bool ReadMore() {
        pollfd fd{m_master, POLLIN, 0};
        // A safety net against a hung child, not a timing assertion.
        if (::poll(&fd, 1, 60000) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t n = ::read(m_master, buffer, sizeof(buffer));
        if (n <= 0) {
            return false;
        }
        output.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    int m_master = -1;
    pid_t m_pid = -1;
    std::size_t m_seen = 0;
    bool m_waited = false;
};

} // namespace tivorn::test
