#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/CCliOptions.h"
#include "app/cli/CGetDeviceKeyPrivateKeyFileImpl.h"
#include "app/cli/CInfoCommand.h"
#include "app/cli/CListingPrinter.h"
#include "app/cli/CRunOutput.h"
#include "app/cli/CSettingsCommand.h"
#include "app/cli/CStandardInputContainer.h"
#include "app/cli/CTerminal.h"
#include "app/cli/CTerminalExtractDialogs.h"
#include "app/cli/CUsageText.h"
#include "app/shell/CvraxPortableTivornApp.h"
#include "app/stl/CoreHolder.h"
#include "app/utility/HostPath.h"
#include "app/utility/StringTable.h"
#include "library/core/ICore.h"
#include "library/utility/CObjectRelease.h"
#include "library/utility/SecureWipe.h"
#include "library/utility/StringConvert.h"

using namespace VRAX;
using namespace VRAX::PortableTivorn;
using VRAX::Cli::CTerminal;
using Result = CVRAXPortableTivornExtractManager::EXTRACT_RESULT;

namespace {

enum : int {
    EXIT_DONE = 0,
    EXIT_FAILED = 1,
    EXIT_USAGE = 2,
    EXIT_NOT_UNLOCKED = 3,
    EXIT_CANCELLED = 130,
};

// The most a password file may hold: more is not a password, and reading it all would only
// hold memory.
constexpr std::size_t kPasswordFileLimit = 64 * 1024;

std::wstring Wide(const std::string& bytes) {
    return VRAXLibV3::utility::FromUtf8(bytes);
}

// A message about a file the options name (not a container): "tivorn-cli: FILE: text".
void Complain(Cli::CRunOutput& output, const std::string& subject, const std::string& text) {
    output.Message(Cli::CRunMessage{{}, Wide(subject), {}, Wide(text)});
}

// The password file's text with one trailing line break dropped, kept only encrypted. Read
// with plain read() so that no stream buffer keeps a copy; more than the limit is refused.
bool ReadPasswordFrom(int fd, bool closeAfter, CStringEncryptBuffer& password, std::string& error);

bool ReadPasswordFile(const std::string& path, CStringEncryptBuffer& password, std::string& error) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : CTerminal::OpenForReading(path);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    return ReadPasswordFrom(fd, !standardInput, password, error);
}

// The password from an open descriptor (a file, standard input, or --password-fd's inherited
// one), closed afterwards when closeAfter.
bool ReadPasswordFrom(int fd, bool closeAfter, CStringEncryptBuffer& password, std::string& error) {
    secure::STL::string bytes;
    char chunk[256];
    ssize_t n = 0;
    bool tooLong = false;
    // Ctrl-C, SIGTERM or SIGHUP end a wait for a writer that never writes.
    while ((n = CTerminal::ReadInterruptibly(fd, chunk, sizeof(chunk))) > 0) {
        if (bytes.size() + static_cast<std::size_t>(n) > kPasswordFileLimit + 2) {
            tooLong = true; // room for a trailing CR LF beyond the limit
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    const int readError = n < 0 ? errno : 0;
    VRAXLibV3::utility::SecureWipe(chunk, sizeof(chunk));
    if (closeAfter) {
        ::close(fd);
    }
    if (readError != 0) {
        error = std::strerror(readError);
        return false;
    }
    if (!bytes.empty() && bytes.back() == '\n') {
        bytes.pop_back();
        if (!bytes.empty() && bytes.back() == '\r') {
            bytes.pop_back();
        }
    }
    if (tooLong || bytes.size() > kPasswordFileLimit) {
        error = "longer than 64 KiB: not a password file";
        return false;
    }
    secure::STL::wstring text;
    CTerminal::DecodeUtf8(bytes.data(), bytes.size(), text);
    password.Set(text);
    return true;
}

int StatusOf(const std::vector<Result>& results, bool needsInput) {
    bool failed = false, locked = false, cancelled = false;
    for (const Result result : results) {
        switch (result) {
        case Result::EXTRACT_RESULT_DONE:
            break;
        case Result::EXTRACT_RESULT_OPEN_FAILED:
        case Result::EXTRACT_RESULT_FAILED:
            failed = true;
            break;
        case Result::EXTRACT_RESULT_NOT_UNLOCKED:
            locked = true;
            break;
        case Result::EXTRACT_RESULT_CANCELLED:
            (needsInput ? locked : cancelled) = true;
            break;
        case Result::EXTRACT_RESULT_INTERRUPTED:
            cancelled = true;
            break;
        }
    }
    if (const int stopped = CTerminal::InterruptStatus(); stopped != 0) {
        return stopped;
    }
    return failed      ? EXIT_FAILED
           : locked    ? EXIT_NOT_UNLOCKED
           : cancelled ? EXIT_CANCELLED
                       : EXIT_DONE;
}

// A path as a line shows it: relative to the current folder when inside it, bytes that are
// not UTF-8 and control characters escaped.
std::wstring Shown(const std::wstring& path) {
    std::error_code error;
    const std::wstring current = Wide(std::filesystem::current_path(error).string());
    std::wstring shown = path;
    if (!error && path == current) {
        shown = L".";
    } else if (!error && path.rfind(current + L"/", 0) == 0) {
        shown = L"./" + path.substr(current.size() + 1);
    }
    return CTerminal::EscapeName(shown);
}

// The test's end line: how many items were checked (those chosen) and how many are damaged.
void PrintTestSummary(Cli::CRunOutput& output, const std::wstring& file,
                      const Cli::CTerminalExtractDialogs& dialogs, bool showLine) {
    const auto& outcome = dialogs.LastState().outcome;
    const std::uint64_t damaged = dialogs.DamagedCount();
    const std::uint64_t count = outcome.writtenFiles + outcome.writtenFolders + damaged;
    output.Summary(
        L"tested " + Shown(file) + L" (" + std::to_wstring(count) +
            (count == 1 ? L" item, " : L" items, ") + CTerminal::FormatSize(outcome.writtenSize) +
            L"): " + (damaged == 0 ? std::wstring(L"OK") : std::to_wstring(damaged) + L" damaged") +
            L"\n",
        "\"mode\":\"test\",\"container\":\"" + Cli::CListingPrinter::JsonEscape(file) +
            "\",\"items\":" + std::to_string(count) + ",\"bytes\":" +
            std::to_string(outcome.writtenSize) + ",\"damaged\":" + std::to_string(damaged),
        showLine);
}

// The extraction's end line, from what the engine reported: where the items went, how many
// files were written (the folders when there was no file) and how many existing files were
// kept.
void PrintSummary(Cli::CRunOutput& output, const std::wstring& file,
                  const Cli::CTerminalExtractDialogs& dialogs, bool showLine) {
    const auto& state = dialogs.LastState();
    const auto& outcome = state.outcome;
    std::wstring line = L"→ " + (state.baseFolder.empty() ? L"?" : Shown(state.baseFolder)) + L": ";
    if (outcome.writtenFiles == 0 && outcome.writtenFolders != 0) {
        line += std::to_wstring(outcome.writtenFolders) +
                (outcome.writtenFolders == 1 ? L" folder, no files" : L" folders, no files");
    } else {
        line += std::to_wstring(outcome.writtenFiles) + L" written";
    }
    if (outcome.keptFiles != 0) {
        line += L", " + std::to_wstring(outcome.keptFiles) + L" kept";
    }
    if (dialogs.DamagedCount() != 0) {
        line += L", " + std::to_wstring(dialogs.DamagedCount()) + L" damaged";
    }
    if (dialogs.FailedCount() != 0) {
        line += L", " + std::to_wstring(dialogs.FailedCount()) + L" failed";
    }
    if (dialogs.RenamedCount() != 0) {
        line += L", " + std::to_wstring(dialogs.RenamedCount()) + L" renamed";
    }
    output.Summary(line + L" (" + CTerminal::FormatSize(outcome.writtenSize) + L")\n",
                   "\"mode\":\"extract\",\"container\":\"" +
                       Cli::CListingPrinter::JsonEscape(file) + "\",\"folder\":\"" +
                       Cli::CListingPrinter::JsonEscape(state.baseFolder) +
                       "\",\"files\":" + std::to_string(outcome.writtenFiles) +
                       ",\"folders\":" + std::to_string(outcome.writtenFolders) +
                       ",\"kept\":" + std::to_string(outcome.keptFiles) +
                       ",\"damaged\":" + std::to_string(dialogs.DamagedCount()) +
                       ",\"failed\":" + std::to_string(dialogs.FailedCount()) +
                       ",\"renamed\":" + std::to_string(dialogs.RenamedCount()) +
                       ",\"bytes\":" + std::to_string(outcome.writtenSize),
                   showLine);
}

// Reads what the options name for the secrets into the request; a file that cannot be read
// is a usage error, reported here.
bool ReadSecrets(Cli::CCliOptions& options, Cli::CRunOutput& output) {
    std::string error;
    // A read a signal ended says nothing: the process ends by the signal.
    if (!options.passwordFile.empty() &&
        !ReadPasswordFile(options.passwordFile, options.request.password, error)) {
        if (!CTerminal::IsInterrupted()) {
            Complain(output, options.passwordFile, "cannot be read: " + error);
        }
        return false;
    }
    if (options.passwordFd >= 0 &&
        !ReadPasswordFrom(options.passwordFd, true, options.request.password, error)) {
        if (!CTerminal::IsInterrupted()) {
            Complain(output, "--password-fd " + std::to_string(options.passwordFd),
                     "cannot be read: " + error);
        }
        return false;
    }
    for (const std::string* file : {&options.keyFile, &options.privateKeyFile}) {
        if (!file->empty() && ::access(file->c_str(), R_OK) != 0) {
            Complain(output, *file, std::string("cannot be read: ") + std::strerror(errno));
            return false;
        }
    }
    return true;
}

// The folders -o made, deepest first: removed again at the end while they are empty, so
// that a run that extracted nothing leaves nothing behind.
std::vector<std::filesystem::path> g_madeFolders;

// Removes folder when it holds nothing but empty folders (the base folders of extractions
// that wrote nothing); true when it is gone.
bool RemoveEmptyTree(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> inside;
    for (std::filesystem::directory_iterator at(folder, error), end; !error && at != end;
         at.increment(error)) {
        if (!at->is_directory(error) || at->is_symlink(error)) {
            return false;
        }
        inside.push_back(at->path());
    }
    for (const auto& child : inside) {
        if (!RemoveEmptyTree(child)) {
            return false;
        }
    }
    return !error && ::rmdir(folder.c_str()) == 0;
}

// After a run that wrote nothing: the folders -o made go again, deepest first, each only
// when nothing but empty folders is inside.
void RemoveEmptyMadeFolders() {
    for (const auto& folder : g_madeFolders) {
        if (!RemoveEmptyTree(folder)) {
            break; // something is inside: it and its parents stay
        }
    }
    g_madeFolders.clear();
}

// Where an extraction writes, as tar and unar do: the current folder unless -o or -os says
// otherwise; -o makes its folder with the parents, as mkdir -p does. False after a message.
bool PrepareOutput(Cli::CCliOptions& options, Cli::CRunOutput& output) {
    auto& request = options.request;
    if (request.mode != VRAXV3_EXTRACTOR_MODE_EXTRACT || request.output == EXTRACT_OUTPUT_ASK) {
        return true;
    }
    std::error_code error;
    std::string bytes;
    if (options.outputFolder) {
        // Made as mkdir -p makes it, by the name given: ".." after a symbolic link is the
        // link target's parent, so the folders to remove after a run that wrote nothing are
        // found by asking the kernel, part by part, never by tidying the text.
        std::string given = *options.outputFolder;
        while (given.size() > 1 && given.back() == '/') {
            given.pop_back();
        }
        std::filesystem::path folder = given;
        for (auto at = folder; !at.empty() && at.has_relative_path() && at.filename() != ".." &&
                               at.filename() != "." && !std::filesystem::exists(at, error);
             at = at.parent_path()) {
            g_madeFolders.push_back(at);
        }
        std::filesystem::create_directories(folder, error);
        if (error && !std::filesystem::is_directory(folder)) {
            Complain(output, *options.outputFolder, error.message());
            return false;
        }
        bytes = MakeAbsoluteHostPath(given, error);
    } else {
        bytes = MakeAbsoluteHostPath(".", error);
    }
    if (error) {
        Complain(output, options.outputFolder.value_or("."), error.message());
        return false;
    }
    request.output = EXTRACT_OUTPUT_FOLDER;
    request.outputFolder = Wide(bytes);
    return true;
}

// Each container on its own: one that is missing or damaged is reported and the others still
// go. The exit status of them all.
int RunContainers(CvraxPortableTivornApp& app, const Cli::CCliOptions& options,
                  Cli::CTerminalExtractDialogs& dialogs, Cli::CListingPrinter& printer,
                  Cli::CRunOutput& output) {
    const auto& request = options.request;
    const bool listing = request.mode == VRAXV3_EXTRACTOR_MODE_LIST;
    const bool testing = request.mode == VRAXV3_EXTRACTOR_MODE_TEST;
    const bool streaming = request.mode == VRAXV3_EXTRACTOR_MODE_STREAM;
    std::vector<Result> results;
    bool needsInput = false;
    bool wroteSomething = false;
    for (const auto& named : request.containers) {
        if (CTerminal::IsInterrupted()) {
            break;
        }
        dialogs.BeginExtraction(named);
        if (listing) {
            printer.BeginContainer(named);
        }
        Result result = app.ExtractContainer(request, named);
        const bool complete = result == Result::EXTRACT_RESULT_DONE;
        const auto& outcome = dialogs.LastState().outcome;
        wroteSomething = wroteSomething || outcome.writtenFiles + outcome.writtenFolders != 0;
        const bool itemsLost = dialogs.DamagedCount() != 0 || dialogs.FailedCount() != 0;
        if (result == Result::EXTRACT_RESULT_DONE && (itemsLost || dialogs.UnmatchedCount() != 0)) {
            // Every damaged item, every item that could not be written and every pattern that
            // matched nothing was reported by name.
            result = Result::EXTRACT_RESULT_FAILED;
        }
        results.push_back(result);
        needsInput = needsInput || dialogs.NeedsInput();
        if (listing) {
            printer.EndContainer(complete);
        } else if (testing) {
            // -q leaves out the line of a test that found nothing; the object stays.
            if (dialogs.DamagedCount() != 0 || result == Result::EXTRACT_RESULT_DONE) {
                PrintTestSummary(output, named, dialogs,
                                 dialogs.DamagedCount() != 0 || !request.quiet);
            }
        } else if (!streaming && (result == Result::EXTRACT_RESULT_DONE || itemsLost)) {
            PrintSummary(output, named, dialogs, !request.quiet);
        }
    }
    if (listing) {
        printer.Finish();
    }
    if (!wroteSomething) {
        RemoveEmptyMadeFolders();
    }
    return StatusOf(results, needsInput);
}

int Run(Cli::CCliOptions& options, Cli::CRunOutput& output) {
    auto& request = options.request;
    // --batch asks nothing, as if there were no terminal.
    const bool interactive = !options.batch && CTerminal::IsInteractive();
    const bool listing = request.mode == VRAXV3_EXTRACTOR_MODE_LIST;
    Cli::CTerminalExtractDialogs dialogs(interactive, CTerminal::CanDrawProgress() && !listing,
                                         output);
    Cli::CListingPrinter printer(stdout, options.json);
    if (listing) {
        dialogs.SetListingPrinter(&printer);
    }
    dialogs.SetQuiet(request.quiet);
    if (request.mode == VRAXV3_EXTRACTOR_MODE_STREAM) {
        if (::isatty(STDOUT_FILENO)) {
            Complain(output, "-O",
                     "standard output is a terminal; redirect it to a file or a pipe");
            return EXIT_USAGE;
        }
        request.streamFd = STDOUT_FILENO;
    }
    // Unlike the desktop program, a damaged item does not end the extraction: it is named,
    // and the others are still written (as 7-Zip and tar do).
    request.damage = VRAXV3_EXTRACTOR_DAMAGE_SKIP;
    // The same for an item the system cannot take where it belongs (a file where a folder must
    // go, a folder that refuses writing); replacing existing files replaces a file standing
    // where a folder must go, as tar does.
    request.writeFailure = VRAXV3_EXTRACTOR_WRITE_FAILURE_SKIP;
    request.replaceFilesWithFolders = true;
    if (options.verbose && !listing && request.mode != VRAXV3_EXTRACTOR_MODE_TEST) {
        request.reportWritten = true;
        dialogs.SetVerbose(request.mode == VRAXV3_EXTRACTOR_MODE_STREAM ? stderr : stdout);
    }
    if (!ReadSecrets(options, output)) {
        return EXIT_USAGE;
    }

    CvraxPortableTivornApp app(CExtractFrontEnd(dialogs), dialogs);
    if (!app.CreateCore(CCorePaths::FromEnvironment())) {
        return EXIT_FAILED;
    }
    if (!app.InitializeCore()) {
        return dialogs.NeedsInput() ? EXIT_NOT_UNLOCKED : EXIT_FAILED;
    }
    if (!options.privateKeyFile.empty()) {
        utility::CObjectRelease<Cli::CGetDeviceKeyPrivateKeyFileImpl*> source(
            Cli::CGetDeviceKeyPrivateKeyFileImpl::Create(options.privateKeyFile));
        if (!source) {
            if (!CTerminal::IsInterrupted()) {
                Complain(output, options.privateKeyFile, "not a PKCS #8 DER private key");
            }
            return EXIT_USAGE;
        }
        app.GetCore()->AddDeviceKeySource(source.Get());
    }
    if (options.command == Cli::CCliOptions::COMMAND_SETTINGS) {
        return Cli::RunSettingsCommand(*app.GetCore(), options.names, interactive);
    }
    if (!PrepareOutput(options, output)) {
        return EXIT_FAILED;
    }
    app.SetProgressTick(std::chrono::milliseconds(100));
    // Certificates on USB memories, and memories mounted while a prompt waits: the watcher
    // starts when one is first looked for, so a container the given secrets open without a
    // certificate costs no watcher.
    app.StartUSBEnumeratorOnFirstUse();
    dialogs.SetUSBEnumerator(app.GetCore()->GetUSBEnumerator());
    dialogs.SetCertificateList([&app] {
        CDeviceKeyList keys;
        std::wstring names;
        if (app.GetCore()->GetDeviceKey(keys)) {
            for (const auto& key : keys) {
                names += key.GetMountPoint() + L"\t" + key.GetProperty().name + L"\n";
            }
        }
        return names;
    });
    return RunContainers(app, options, dialogs, printer, output);
}

int RunInfo(const Cli::CCliOptions& options, Cli::CRunOutput& output) {
    // --info needs the library only, not the settings or certificates.
    VRAXLibV3::utility::CObjectRelease<VRAXLibV3::VRAX::ICore*> core(VRAXLibV3::VRAX::CreateCore());
    if (!core || core->Initialize() != VRAXV3_OK) {
        output.Message(Cli::CRunMessage{{}, {}, {}, L"the library could not be started"});
        return EXIT_FAILED;
    }
    VRAXLibV3::STL::SetCore(core.Get());
    const int status = Cli::RunInfoCommand(options.names, output);
    VRAXLibV3::STL::SetCore(nullptr);
    core->Uninitialize();
    return status;
}

// Where the JSON objects go: descriptor N of --progress-fd, which must be open for writing,
// else standard error with --progress=json. False after a message.
bool ChooseJsonOutput(const Cli::CCliOptions& options, Cli::CRunOutput& output) {
    if (options.progressFd >= 0) {
        const int flags = ::fcntl(options.progressFd, F_GETFL);
        if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY) {
            Complain(output, "--progress-fd " + std::to_string(options.progressFd),
                     flags < 0 ? std::strerror(errno) : "not open for writing");
            return false;
        }
        output.SetJson(options.progressFd);
    } else if (options.progressJson) {
        output.SetJson(STDERR_FILENO);
    }
    return true;
}

// "-" among the containers: standard input, read once, so named once and not the password's
// source too; it is then read as /dev/stdin. False after a message (usage errors set usage).
bool TakeStandardInput(Cli::CCliOptions& options, Cli::CRunOutput& output, bool& usage) {
    using Cli::CStandardInputContainer;
    const auto count = std::count(options.names.begin(), options.names.end(),
                                  std::string(CStandardInputContainer::NAME));
    if (count == 0) {
        return true;
    }
    usage = true;
    if (count > 1) {
        Complain(output, CStandardInputContainer::NAME,
                 "standard input can be read once: name it once");
        return false;
    }
    if (options.passwordFile == "-" || options.passwordFd == STDIN_FILENO) {
        Complain(output, CStandardInputContainer::NAME,
                 "standard input holds the container: give the password another way");
        return false;
    }
    if (::isatty(STDIN_FILENO)) {
        Complain(output, CStandardInputContainer::NAME,
                 "standard input is a terminal; pipe a container into it");
        return false;
    }
    usage = false;
    std::string error;
    CTerminal::InstallInterruptHandler(); // a signal ends a wait for the writer
    if (!CStandardInputContainer::Take(error)) {
        if (!CTerminal::IsInterrupted()) {
            Complain(output, CStandardInputContainer::NAME, error);
        }
        return false;
    }
    std::replace(options.names.begin(), options.names.end(),
                 std::string(CStandardInputContainer::NAME),
                 std::string(CStandardInputContainer::PATH));
    std::replace(options.request.containers.begin(), options.request.containers.end(),
                 Wide(CStandardInputContainer::NAME), Wide(CStandardInputContainer::PATH));
    return true;
}

int Main(const std::vector<std::string>& arguments, Cli::CRunOutput& output) {
    std::string error;
    auto options = Cli::CCliOptions::Parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "tivorn-cli: %s\n(tivorn-cli --help lists the options)\n",
                     error.c_str());
        return EXIT_USAGE;
    }
    if (!ChooseJsonOutput(*options, output)) {
        return EXIT_USAGE;
    }
    switch (options->command) {
    case Cli::CCliOptions::COMMAND_HELP:
        std::fputs(Cli::CUsageText::Get(), stdout);
        return EXIT_DONE;
    case Cli::CCliOptions::COMMAND_VERSION:
        CTerminal::Print(stdout, L"tivorn-cli " + Wide(TIVORN_VERSION) + L" (" +
                                     LoadString(IDS_APP_TITLE) + L")\n");
        return EXIT_DONE;
    case Cli::CCliOptions::COMMAND_INFO: {
        if (options->names.empty()) {
            Complain(output, "--info", "no container named");
            if (output.TextOnStderr()) {
                std::fputs(Cli::CUsageText::Get(), stderr);
            }
            return EXIT_USAGE;
        }
        bool usage = false;
        if (!TakeStandardInput(*options, output, usage)) {
            return usage ? EXIT_USAGE : EXIT_FAILED;
        }
        return RunInfo(*options, output);
    }
    case Cli::CCliOptions::COMMAND_SETTINGS:
        break;
    case Cli::CCliOptions::COMMAND_RUN:
        // -d alone extracts nothing, as in the desktop program; anything else needs a file.
        if (options->names.empty() &&
            !(options->extractSwitch && options->request.mode == VRAXV3_EXTRACTOR_MODE_EXTRACT)) {
            output.Message(Cli::CRunMessage{{}, {}, {}, L"no container named"});
            if (output.TextOnStderr()) {
                std::fputs(Cli::CUsageText::Get(), stderr);
            }
            return EXIT_USAGE;
        }
        break;
    }
    CTerminal::InstallInterruptHandler();
    if (options->command != Cli::CCliOptions::COMMAND_SETTINGS) {
        bool usage = false;
        if (!TakeStandardInput(*options, output, usage)) {
            return usage ? EXIT_USAGE : EXIT_FAILED;
        }
    }
    return Run(*options, output);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, ""); // the user's locale for the C library's text functions
    int status = EXIT_FAILED;
    Cli::CRunOutput output;
    try {
        status = Main(std::vector<std::string>(argv + 1, argv + argc), output);
    } catch (const std::bad_alloc&) {
        output.Message(Cli::CRunMessage{{}, {}, {}, L"out of memory"});
    } catch (const std::exception& e) {
        output.Message(Cli::CRunMessage{{}, {}, {}, Wide(e.what())});
    } catch (...) {
        output.Message(Cli::CRunMessage{{}, {}, {}, L"unexpected failure"});
    }
    // Cleaned up (the partial file removed, the terminal's modes given back): a run that
    // Ctrl-C, SIGTERM or SIGHUP stopped ends by that signal.
    CTerminal::EndByInterrupt();
    return status;
}
