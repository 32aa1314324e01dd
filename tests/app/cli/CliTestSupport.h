#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <termios.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace tivorn::test {

// How long a test waits for tivorn-cli: for a prompt or other output, and for a whole run to
// end. A safety net that turns a hang into a failure saying what was awaited, never a timing
// assertion (runs take well under a second, a few under the sanitizers).
constexpr int CLI_WAIT_SECONDS = 10;

// A shell command that runs command and ends it when it takes longer than the bound; the
// status is then 124 (SIGTERM first, SIGKILL five seconds later).
inline std::string Bounded(const std::string& command) {
    return "timeout -k 5 " + std::to_string(CLI_WAIT_SECONDS) + " " + command;
}

// Reports a run the bound ended (status 124 from Bounded).
inline void CheckEnded(int status, const std::string& what) {
    if (status == 124) {
        ADD_FAILURE() << "waited " << CLI_WAIT_SECONDS << " s for tivorn-cli " << what
                      << " to end; it was stopped";
    }
}

// The settings, this PC's certificate and the user key ID the program uses: files in folder
// (the last two absent), never the build folder's.
inline void UseOwnFiles(const std::string& folder) {
    ::setenv("TIVORN_SETTINGS_FILE", (folder + "/vraxtv.dat").c_str(), 1);
    ::setenv("TIVORN_KEY_FILE", (folder + "/none/key.dat").c_str(), 1);
    ::setenv("TIVORN_USER_KEY_ID_FILE", (folder + "/none/id").c_str(), 1);
}

struct CRun {
    int status = -1;  // as a shell reports it: 128 + the signal that ended the process
    int killedBy = 0; // that signal, 0 after an exit
    std::string out;  // stdout and stderr together
};

// A wait status as a shell reports it (128 + the signal after a death by a signal); killedBy
// is set to the signal, or 0.
inline int ShellStatus(int raw, int& killedBy) {
    killedBy = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : killedBy != 0 ? 128 + killedBy : -1;
}

// A shell command line that runs tivorn-cli (bounded), with what it printed and its status;
// what names the run in a timeout's failure.
inline CRun RunShell(const std::string& command, const std::string& what) {
    CRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        run.out.append(buffer.data(), n);
    }
    const int raw = ::pclose(pipe);
    run.status = ShellStatus(raw, run.killedBy);
    CheckEnded(run.status, what);
    return run;
}

// Runs tivorn-cli through the shell in a session of its own, so that it has no controlling
// terminal even when the tests run in one. prefix goes before the program (e.g. "cd X &&").
inline CRun RunCli(const std::string& arguments, const std::string& prefix = "",
                   const std::string& input = "</dev/null") {
    return RunShell(prefix + " " +
                        Bounded("setsid -w " + std::string(TIVORN_CLI_PATH) + " " + arguments) +
                        " " + input + " 2>&1",
                    arguments);
}

// tivorn-cli on a pseudo-terminal of the given width: the test types as a user would.
// stderrFile, when given, receives standard error instead of the terminal. With
// stopAtFirstOutput the program runs as a background job of the terminal (TOSTOP set), so it
// stops at its first output to the terminal until the test lets it go on (Continue).
class CPtyRun {
public:
    explicit CPtyRun(const std::vector<std::string>& arguments, unsigned short columns = 80,
                     const std::string& directory = "", const std::string& stderrFile = "",
                     bool stopAtFirstOutput = false, bool foregroundJob = false)
        : CPtyRun(Program{TIVORN_CLI_PATH}, arguments, columns, directory, stderrFile,
                  stopAtFirstOutput, foregroundJob) {}
    // An interactive bash without start files on the terminal, with job control as a user's
    // shell has: the test types command lines (& and fg included) as a user would.
    struct CInteractiveShell {};
    explicit CPtyRun(CInteractiveShell)
        : CPtyRun(Program{"/bin/bash"}, {"--norc", "--noprofile", "-i"}, 80, "", "", false, false) {
    }
    ~CPtyRun() {
        if (m_master >= 0) {
            ::close(m_master);
        }
        if (m_pid > 0 && !m_waited) {
            if (m_job > 0) {
                ::kill(m_job, SIGKILL);
            }
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_jobPipe >= 0) {
            ::close(m_jobPipe);
        }
        if (m_goPipe >= 0) {
            ::close(m_goPipe);
        }
    }
    CPtyRun(const CPtyRun&) = delete;
    CPtyRun& operator=(const CPtyRun&) = delete;

    // Reads until text appears; fails when the program ends first or the bound passes.
    ::testing::AssertionResult WaitFor(const std::string& text) {
        const auto end = Deadline();
        while (output.find(text, m_seen) == std::string::npos) {
            const int got = ReadMore(end);
            if (got <= 0) {
                return ::testing::AssertionFailure()
                       << (got < 0 ? "waited " + std::to_string(CLI_WAIT_SECONDS) + " s for '"
                                   : std::string("tivorn-cli ended without printing '"))
                       << text << "'";
            }
        }
        m_seen = output.find(text, m_seen) + text.size();
        return ::testing::AssertionSuccess();
    }
    void Type(const std::string& text) {
        ASSERT_EQ(::write(m_master, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Reads to the end and returns the status as a shell reports it (128 + the signal that
    // ended the program, which KilledBy tells); a program still running when the bound passes
    // is killed and the test fails.
    int Finish() {
        const auto end = Deadline();
        int got = 0;
        while ((got = ReadMore(end)) > 0) {
        }
        int raw = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(m_pid, &raw, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < end) {
            ::usleep(10000);
        }
        if (ended != m_pid) {
            ADD_FAILURE() << "waited " << CLI_WAIT_SECONDS
                          << " s for tivorn-cli to end; it was killed. Output:\n"
                          << output;
            if (m_job > 0) {
                ::kill(m_job, SIGKILL);
            }
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &raw, 0);
            m_waited = true;
            return -1;
        }
        m_waited = true;
        return ShellStatus(raw, m_killedBy);
    }
    // The signal that ended the program (after Finish), 0 when it exited.
    int KilledBy() const { return m_killedBy; }

    // With stopAtFirstOutput: waits until the program has stopped at its first output; with
    // foregroundJob: until it has stopped (Ctrl-Z).
    ::testing::AssertionResult WaitStopped() {
        if (m_jobPipe < 0) {
            return ::testing::AssertionFailure() << "not started to stop at its first output";
        }
        const auto end = Deadline();
        while (m_job <= 0 || !m_stopped) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                end - std::chrono::steady_clock::now());
            pollfd fd{m_jobPipe, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0) {
                return ::testing::AssertionFailure()
                       << "waited " << CLI_WAIT_SECONDS
                       << " s for tivorn-cli to stop at its first output to the terminal";
            }
            if (m_job <= 0) {
                if (::read(m_jobPipe, &m_job, sizeof(m_job)) != sizeof(m_job)) {
                    return ::testing::AssertionFailure() << "tivorn-cli could not be started";
                }
                continue;
            }
            char stopped = 0;
            if (::read(m_jobPipe, &stopped, 1) != 1) {
                return ::testing::AssertionFailure()
                       << "tivorn-cli ended without any output to the terminal";
            }
            m_stopped = true;
        }
        return ::testing::AssertionSuccess();
    }
    // Sends signal to the stopped program (it is taken when it goes on), then lets it write to
    // the terminal and go on.
    void Continue(int signal) {
        ASSERT_GT(m_job, 0);
        if (signal != 0) {
            ::kill(m_job, signal);
        }
        termios mode{};
        ASSERT_EQ(::tcgetattr(m_master, &mode), 0);
        mode.c_lflag &= ~static_cast<tcflag_t>(TOSTOP);
        ASSERT_EQ(::tcsetattr(m_master, TCSANOW, &mode), 0);
        ::kill(m_job, SIGCONT);
    }

    // With foregroundJob: starts the program (what was typed before is in the terminal first).
    void Go() {
        ASSERT_GE(m_goPipe, 0);
        ASSERT_EQ(::write(m_goPipe, "g", 1), 1);
        ::close(m_goPipe);
        m_goPipe = -1;
    }
    // With foregroundJob: waits until the program's main thread waits in write(2) on its
    // standard error, as it does when the terminal's output is held (Ctrl-S).
    ::testing::AssertionResult WaitWritingToTerminal() {
        const auto end = Deadline();
        const std::string writing = std::to_string(SYS_write) + " 0x2 ";
        for (;;) {
            if (m_job > 0) {
                std::ifstream in("/proc/" + std::to_string(m_job) + "/syscall");
                std::string state;
                std::getline(in, state);
                if (state.rfind(writing, 0) == 0) {
                    return ::testing::AssertionSuccess();
                }
            } else if (m_jobPipe >= 0) {
                pollfd fd{m_jobPipe, POLLIN, 0};
                if (::poll(&fd, 1, 10) > 0 && ::read(m_jobPipe, &m_job, sizeof(m_job)) <= 0) {
                    return ::testing::AssertionFailure() << "tivorn-cli could not be started";
                }
            }
            if (std::chrono::steady_clock::now() >= end) {
                return ::testing::AssertionFailure()
                       << "waited " << CLI_WAIT_SECONDS
                       << " s for tivorn-cli to write to the held terminal";
            }
            ::usleep(2000);
        }
    }
    // Sends signal to the program (the job, where there is one).
    void Signal(int signal) { ::kill(m_job > 0 ? m_job : m_pid, signal); }

    // Whether the terminal echoes what is typed now.
    bool EchoOn() const {
        termios mode{};
        return ::tcgetattr(m_master, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
    }
    std::string output;

private:
    struct Program {
        std::string path;
    };
    CPtyRun(const Program& executable, const std::vector<std::string>& arguments,
            unsigned short columns, const std::string& directory, const std::string& stderrFile,
            bool stopAtFirstOutput, bool foregroundJob) {
        winsize size{};
        size.ws_row = 24;
        size.ws_col = columns;
        stopAtFirstOutput = stopAtFirstOutput || foregroundJob;
        int jobPipe[2] = {-1, -1};
        if (stopAtFirstOutput && ::pipe2(jobPipe, O_CLOEXEC) != 0) {
            return;
        }
        int goPipe[2] = {-1, -1};
        if (foregroundJob && ::pipe2(goPipe, O_CLOEXEC) != 0) {
            return;
        }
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
            std::string program = executable.path;
            argv.push_back(program.data());
            std::vector<std::string> copy = arguments;
            for (auto& a : copy) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            if (stopAtFirstOutput) {
                RunAsJob(program, argv, jobPipe[1], foregroundJob ? goPipe[0] : -1);
            }
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        if (stopAtFirstOutput) {
            ::close(jobPipe[1]);
            m_jobPipe = jobPipe[0];
        }
        if (foregroundJob) {
            ::close(goPipe[0]);
            m_goPipe = goPipe[1];
        }
    }

    static std::chrono::steady_clock::time_point Deadline() {
        return std::chrono::steady_clock::now() + std::chrono::seconds(CLI_WAIT_SECONDS);
    }

    // In the child that holds the terminal: sets TOSTOP, starts the program in a process group
    // of its own (a background job), reports its pid and each stop through report, and ends
    // as the program ended. Only async-signal-safe calls, as after fork in a threaded program.
    // With foreground the program is the terminal's foreground job instead (as a shell starts
    // it), so that Ctrl-Z stops it and the test can let it go on.
    [[noreturn]] static void RunAsJob(const std::string& program, std::vector<char*>& argv,
                                      int report, int go = -1) {
        const bool foreground = go >= 0;
        termios mode{};
        if (::tcgetattr(STDIN_FILENO, &mode) != 0) {
            ::_exit(125);
        }
        if (!foreground) {
            mode.c_lflag |= TOSTOP;
        }
        if (::tcsetattr(STDIN_FILENO, TCSANOW, &mode) != 0) {
            ::_exit(125);
        }
        if (foreground) {
            // The test types first what must reach the terminal before the program runs.
            char started = 0;
            while (::read(go, &started, 1) < 0 && errno == EINTR) {
            }
        }
        const pid_t job = ::fork();
        if (job == 0) {
            ::setpgid(0, 0);
            if (foreground) {
                struct sigaction ignore {};
                ignore.sa_handler = SIG_IGN;
                struct sigaction old {};
                ::sigaction(SIGTTOU, &ignore, &old);
                ::tcsetpgrp(STDIN_FILENO, ::getpid());
                ::sigaction(SIGTTOU, &old, nullptr);
            }
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::setpgid(job, job);
        (void)!::write(report, &job, sizeof(job));
        for (;;) {
            int raw = 0;
            const pid_t ended = ::waitpid(job, &raw, WUNTRACED);
            if (ended < 0 && errno == EINTR) {
                continue;
            }
            if (ended < 0) {
                ::_exit(125);
            }
            if (WIFSTOPPED(raw)) {
                (void)!::write(report, "S", 1);
                continue;
            }
            if (WIFSIGNALED(raw)) {
                // Killed by a signal: ends the same way, so that Finish tells it from a status.
                struct sigaction fallback {};
                fallback.sa_handler = SIG_DFL;
                ::sigaction(WTERMSIG(raw), &fallback, nullptr);
                ::kill(::getpid(), WTERMSIG(raw));
            }
            ::_exit(WIFEXITED(raw) ? WEXITSTATUS(raw) : 125);
        }
    }

    // Appends what the program wrote: 1 when something came, 0 at its end, -1 when the
    // deadline passed first.
    int ReadMore(std::chrono::steady_clock::time_point end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd fd{m_master, POLLIN, 0};
        const int ready = left.count() <= 0 ? 0 : ::poll(&fd, 1, static_cast<int>(left.count()));
        if (ready == 0) {
            return -1;
        }
        if (ready < 0) {
            return errno == EINTR ? 1 : 0;
        }
        char buffer[4096];
        const ssize_t n = ::read(m_master, buffer, sizeof(buffer));
        if (n <= 0) {
            return 0;
        }
        output.append(buffer, static_cast<std::size_t>(n));
        return 1;
    }

    int m_master = -1;
    pid_t m_pid = -1;
    int m_jobPipe = -1;
    int m_goPipe = -1;
    pid_t m_job = -1;
    bool m_stopped = false;
    std::size_t m_seen = 0;
    bool m_waited = false;
    int m_killedBy = 0;
};

// A program started in a process group of its own with the descriptors the test chose (fds[i]
// becomes descriptor i, -1 leaves it closed), so that the test can send signals to it, or to
// its group, at a point it waited for.
class CSpawnedRun {
public:
    CSpawnedRun(const std::vector<std::string>& argv, const std::vector<int>& fds) {
        m_pid = ::fork();
        if (m_pid == 0) {
            ::setpgid(0, 0);
            // Above every descriptor asked for first, so that moving one never overwrites another.
            std::vector<int> moved;
            for (const int fd : fds) {
                moved.push_back(fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 64));
            }
            for (int i = 0; i < static_cast<int>(moved.size()); ++i) {
                if (moved[i] < 0) {
                    ::close(i);
                } else {
                    ::dup2(moved[i], i);
                }
            }
            std::vector<std::string> copy = argv;
            std::vector<char*> args;
            for (auto& a : copy) {
                args.push_back(a.data());
            }
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
        ::setpgid(m_pid, m_pid);
    }
    ~CSpawnedRun() {
        if (m_pid > 0 && !m_waited) {
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    CSpawnedRun(const CSpawnedRun&) = delete;
    CSpawnedRun& operator=(const CSpawnedRun&) = delete;

    // Waits until the program has a handler for signal (it is past its start-up).
    ::testing::AssertionResult WaitCatching(int signal) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(CLI_WAIT_SECONDS);
        while (std::chrono::steady_clock::now() < end) {
            if (HasSignal("SigCgt:", signal)) {
                return ::testing::AssertionSuccess();
            }
            ::usleep(10000);
        }
        return ::testing::AssertionFailure()
               << "waited " << CLI_WAIT_SECONDS << " s for a handler of signal " << signal;
    }
    // The program ignores signal now.
    bool Ignores(int signal) const { return HasSignal("SigIgn:", signal); }
    void Signal(int signal) const { ::kill(m_pid, signal); }
    void SignalGroup(int signal) const { ::kill(-m_pid, signal); }

    // Waits for the end and returns the status as a shell reports it; a program still running
    // when the bound passes is killed with its group and the test fails.
    int Finish() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(CLI_WAIT_SECONDS);
        int raw = 0;
        pid_t ended = 0;
        while ((ended = ::waitpid(m_pid, &raw, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < end) {
            ::usleep(10000);
        }
        m_waited = true;
        if (ended != m_pid) {
            ADD_FAILURE() << "waited " << CLI_WAIT_SECONDS
                          << " s for the run to end; it was killed";
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, &raw, 0);
            return -1;
        }
        return ShellStatus(raw, m_killedBy);
    }
    int KilledBy() const { return m_killedBy; }

private:
    // Whether signal is in the set the line of /proc/PID/status that starts with field shows.
    bool HasSignal(const std::string& field, int signal) const {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind(field, 0) == 0) {
                return ((std::stoull(line.substr(field.size()), nullptr, 16) >> (signal - 1)) &
                        1) != 0;
            }
        }
        return false;
    }

    pid_t m_pid = -1;
    bool m_waited = false;
    int m_killedBy = 0;
};

} // namespace tivorn::test
