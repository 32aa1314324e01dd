#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/CCliOptions.h"
#include "app/cli/CGetDeviceKeyPrivateKeyFileImpl.h"
#include "app/cli/CInfoCommand.h"
#include "app/cli/CSettingsCommand.h"
#include "app/cli/CTerminal.h"
#include "app/cli/CTerminalExtractDialogs.h"
#include "app/shell/CContainerInfo.h"
#include "app/shell/CExtractPolicy.h"
#include "app/shell/CVRAXPortableTivornUIUtility.h"
#include "app/shell/CvraxPortableTivornApp.h"
#include "app/stl/CoreHolder.h"
#include "app/utility/StringTable.h"
#include "library/core/ICore.h"
#include "library/crypto/keyblock/MultiAuthFlag.h"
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

constexpr const char* USAGE =
    "usage: tivorn-cli [OPTIONS] [-d] [-o DIR | -os] FILE...\n"
    "       tivorn-cli --info FILE...\n"
    "       tivorn-cli settings [NAME VALUE]\n"
    "       tivorn-cli --help | --version\n"
    "\n"
    "Extracts each locked container FILE on its own, into the current folder unless -o or -os\n"
    "says otherwise; a file that fails does not stop the others. Switches:\n"
    "  -o DIR                 extract into DIR, created with its parents when missing\n"
    "  -os                    ask for the output folder (wins over -o)\n"
    "  -d                     extract mode (implied by naming files)\n"
    "  -q, --quiet            no progress and no summary line\n"
    "Options for this run (they override the settings; --opt=value works as well):\n"
    "  --password-file F      the password, UTF-8, from file F (\"-\": standard input;\n"
    "                         one trailing newline dropped)\n"
    "  --key-file F           unlock with key file F\n"
    "  --private-key F        a PKCS #8 DER private key, tried as a certificate without PIN\n"
    "  --overwrite ask|all|none  existing files: ask, replace all, keep all\n"
    "  --folder-mode 1|2|3    1 directly into the folder, 2 always a subfolder,\n"
    "                         3 a subfolder unless the container holds a single folder\n"
    "  --info FILE...         check each container and show its key kinds,\n"
    "                         multi-authentication combinations and information\n"
    "  settings               print the settings; settings NAME VALUE changes one of\n"
    "                         LocationType (1-4), Path, AutoCreateFolder, NotCreateDoubleFolder,\n"
    "                         AskOverwrite, NotAskOverwriteNewDate (0/1)\n"
    "\n"
    "Questions and secrets are asked on the controlling terminal (/dev/tty). Without one\n"
    "nothing is asked: a missing or wrong secret, a PIN or an output folder to choose fails\n"
    "with status 3, and existing files are kept unless --overwrite says otherwise.\n"
    "Ctrl-C, SIGTERM and SIGHUP cancel the run and remove the partly written file.\n"
    "\n"
    "Exit status (the worst of all files, in this order): 130/143/129 stopped by Ctrl-C,\n"
    "SIGTERM or SIGHUP; 2 usage; 1 a container missing, damaged, unsupported or failed;\n"
    "3 not unlocked (wrong or missing secret, or a question without a terminal);\n"
    "130 a question was cancelled; 0 all extracted.\n"
    "\n"
    "Environment: TIVORN_SETTINGS_FILE, TIVORN_KEY_FILE and TIVORN_USER_KEY_ID_FILE replace\n"
    "the settings file beside the program, this PC's certificate file and the user key ID;\n"
    "TIVORN_SYSFS_ROOT replaces /sys where USB memories are looked for.\n";

void Complain(const std::string& subject, const std::string& text) {
    CTerminal::Print(L"tivorn-cli: " +
                     CTerminal::EscapeName(VRAXLibV3::utility::FromUtf8(subject)) + L": " +
                     VRAXLibV3::utility::FromUtf8(text) + L"\n");
}

// The password file's text with one trailing line break dropped, kept only encrypted. Read
// with plain read() so that no stream buffer keeps a copy.
bool ReadPasswordFile(const std::string& path, CStringEncryptBuffer& password) {
    const bool standardInput = path == "-";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    secure::STL::string bytes;
    char chunk[256];
    ssize_t n = 0;
    while ((n = ::read(fd, chunk, sizeof(chunk))) > 0) {
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    VRAXLibV3::utility::SecureWipe(chunk, sizeof(chunk));
    if (!standardInput) {
        ::close(fd);
    }
    if (n < 0) {
        return false;
    }
    if (!bytes.empty() && bytes.back() == '\n') {
        bytes.pop_back();
        if (!bytes.empty() && bytes.back() == '\r') {
            bytes.pop_back();
        }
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

std::string CurrentFolder() {
    std::error_code error;
    const auto current = std::filesystem::current_path(error);
    return error ? std::string(".") : current.string();
}

// A path as the summary shows it: relative to the current folder when inside it.
std::wstring Shown(const std::string& path) {
    const std::string current = CurrentFolder();
    std::string shown = path;
    if (path == current) {
        shown = ".";
    } else if (path.rfind(current + "/", 0) == 0) {
        shown = "./" + path.substr(current.size() + 1);
    }
    return CTerminal::EscapeName(VRAXLibV3::utility::FromUtf8(shown));
}

// Where an extraction into folder put its items: the subfolder named after the container when
// the folder mode made one, else the folder itself.
std::string Destination(const std::string& folder, const std::string& container,
                        _VRAXV3_EXTRACTOR_FOLDER_MODE folderMode) {
    std::string stem = std::filesystem::path(container).stem().string();
    const std::string subfolder = (folder == "/" ? "" : folder) + "/" + stem;
    std::error_code error;
    if (folderMode != VRAXV3_EXTRACTOR_FOLDER_DIRECT &&
        std::filesystem::is_directory(subfolder, error)) {
        return subfolder;
    }
    return folder;
}

// Whether a key file can open the container (a key-file block, or a multi-authentication
// combination with one); when it cannot be read, the question stays.
bool KeyFileWanted(const std::wstring& path) {
    CContainerInfo info;
    if (ReadContainerInfo(path, info)) {
        return true;
    }
    return info.fileHash ||
           std::any_of(info.multiAuthKinds.begin(), info.multiAuthKinds.end(), [](std::uint32_t k) {
               return (k & VRAXLibV3::OVFile::MULTIAUTH_KEYFILE) != 0;
           });
}

int Extract(const Cli::CCliOptions& options) {
    const bool interactive = CTerminal::IsInteractive();
    Cli::CTerminalExtractDialogs dialogs(interactive, CTerminal::CanDrawProgress());
    dialogs.SetOverwrite(options.overwrite);
    dialogs.SetQuiet(options.quiet);

    CStringEncryptBuffer password;
    if (!options.passwordFile.empty() && !ReadPasswordFile(options.passwordFile, password)) {
        Complain(options.passwordFile, "cannot be read");
        return EXIT_USAGE;
    }
    if (!options.keyFile.empty() && ::access(options.keyFile.c_str(), R_OK) != 0) {
        Complain(options.keyFile, "cannot be read");
        return EXIT_USAGE;
    }
    if (!options.privateKeyFile.empty() && ::access(options.privateKeyFile.c_str(), R_OK) != 0) {
        Complain(options.privateKeyFile, "cannot be read");
        return EXIT_USAGE;
    }
    dialogs.SetSuppliedSecrets(password, VRAXLibV3::utility::FromUtf8(options.keyFile));

    CvraxPortableTivornApp app(dialogs, dialogs);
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
            Complain(options.privateKeyFile, "not a PKCS #8 DER private key");
            return EXIT_USAGE;
        }
        app.GetCore()->AddDeviceKeySource(source.Get());
    }
    if (options.command == Cli::CCliOptions::COMMAND_SETTINGS) {
        return Cli::RunSettingsCommand(*app.GetCore(), options.rest, interactive);
    }

    // Like tar and unar: the current folder unless -o or -os says otherwise; -o makes its
    // folder with the parents, as mkdir -p does.
    std::vector<std::string> switches = options.ProgramSwitches();
    std::string folder;
    if (!options.selectOutput) {
        if (options.outputFolder) {
            std::error_code error;
            std::filesystem::create_directories(*options.outputFolder, error);
            if (error && !std::filesystem::is_directory(*options.outputFolder)) {
                Complain(*options.outputFolder, error.message());
                return EXIT_FAILED;
            }
            folder = std::filesystem::absolute(*options.outputFolder, error).lexically_normal();
        } else {
            folder = CurrentFolder();
            switches.push_back("-o");
            switches.push_back(folder);
        }
        while (folder.size() > 1 && folder.back() == '/') {
            folder.pop_back();
        }
    }

    // The command line's overrides of the options, on top of the settings.
    CExtractOptionSetting overrides = app.GetCore()->GetSetting().extract.option;
    // "ask" keeps the settings' rule for older files; "none" asks about every existing file,
    // older ones too, so that every one is kept.
    if (options.overwrite == Cli::CLI_OVERWRITE_ALL) {
        CExtractPolicy::SetOverwriteMode(overrides, VRAXV3_EXTRACTOR_OVERWRITE_REPLACE);
    } else if (options.overwrite == Cli::CLI_OVERWRITE_NONE) {
        CExtractPolicy::SetOverwriteMode(overrides, VRAXV3_EXTRACTOR_OVERWRITE_ASK);
    } else if (options.overwrite == Cli::CLI_OVERWRITE_ASK &&
               CExtractPolicy::OverwriteMode(overrides) == VRAXV3_EXTRACTOR_OVERWRITE_REPLACE) {
        CExtractPolicy::SetOverwriteMode(overrides, overrides.notAskOverwriteNewDate != 0
                                                        ? VRAXV3_EXTRACTOR_OVERWRITE_ASK_NEWER
                                                        : VRAXV3_EXTRACTOR_OVERWRITE_ASK);
    }
    if (options.folderMode) {
        CExtractPolicy::SetFolderMode(overrides, *options.folderMode);
    }
    const auto folderMode = CExtractPolicy::FolderMode(overrides);
    app.SetOptionOverrides(&overrides);
    app.SetProgressTick(std::chrono::milliseconds(100));

    // Certificates on USB memories, and memories mounted while a prompt waits.
    app.StartUSBEnumerator();
    dialogs.SetUSBEnumerator(app.GetCore()->GetUSBEnumerator());

    // Each container is checked and extracted on its own: one that is missing or damaged is
    // reported and the others still go.
    std::vector<Result> results;
    bool needsInput = false;
    for (const auto& file : options.rest) {
        if (CTerminal::IsInterrupted()) {
            break;
        }
        const std::wstring named = VRAXLibV3::utility::FromUtf8(file);
        dialogs.BeginExtraction(named, true);
        std::vector<std::wstring> arguments;
        for (const auto& argument : switches) {
            arguments.push_back(VRAXLibV3::utility::FromUtf8(argument));
        }
        arguments.push_back(named);
        CVRAXPortableTivornCommandLineData data;
        if (!app.ProcessCommandLine(arguments, data) || data.files.size() != 1) {
            results.push_back(Result::EXTRACT_RESULT_OPEN_FAILED);
            continue;
        }
        dialogs.BeginExtraction(named, KeyFileWanted(data.files[0]));
        const Result result = app.ExtractFileFromCommandLine(data, data.files[0]);
        results.push_back(result);
        needsInput = needsInput || dialogs.NeedsInput();
        if (result == Result::EXTRACT_RESULT_DONE && !options.quiet) {
            std::string target =
                options.selectOutput ? VRAXLibV3::utility::ToUtf8(dialogs.AskedFolder()) : folder;
            if (!target.empty()) {
                target = Destination(target, VRAXLibV3::utility::ToUtf8(data.files[0]), folderMode);
            }
            const auto& state = dialogs.LastState();
            const std::uint64_t count = state.doneCount;
            CTerminal::Print(L"→ " + (target.empty() ? std::wstring(L"?") : Shown(target)) + L" (" +
                             std::to_wstring(count) + (count == 1 ? L" item, " : L" items, ") +
                             CVRAXPortableTivornUIUtility::FormatSize(state.doneSize) + L")\n");
        }
    }
    return StatusOf(results, needsInput);
}

} // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, ""); // the user's locale for the C library's text functions
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = Cli::CCliOptions::Parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "tivorn-cli: %s\n(tivorn-cli --help lists the options)\n",
                     error.c_str());
        return EXIT_USAGE;
    }
    switch (options->command) {
    case Cli::CCliOptions::COMMAND_HELP:
        std::fputs(USAGE, stdout);
        return EXIT_DONE;
    case Cli::CCliOptions::COMMAND_VERSION:
        CTerminal::Print(stdout, L"tivorn-cli " + VRAXLibV3::utility::FromUtf8(TIVORN_VERSION) +
                                     L" (" + LoadString(IDS_APP_TITLE) + L")\n");
        return EXIT_DONE;
    case Cli::CCliOptions::COMMAND_INFO: {
        if (options->rest.empty()) {
            std::fputs("tivorn-cli: --info: no container named\n", stderr);
            std::fputs(USAGE, stderr);
            return EXIT_USAGE;
        }
        // --info needs the library only, not the settings or certificates.
        VRAXLibV3::utility::CObjectRelease<VRAXLibV3::VRAX::ICore*> core(
            VRAXLibV3::VRAX::CreateCore());
        if (!core || core->Initialize() != VRAXV3_OK) {
            return EXIT_FAILED;
        }
        VRAXLibV3::STL::SetCore(core.Get());
        const int status = Cli::RunInfoCommand(options->rest);
        VRAXLibV3::STL::SetCore(nullptr);
        core->Uninitialize();
        return status;
    }
    default:
        break;
    }
    if (options->command == Cli::CCliOptions::COMMAND_EXTRACT && options->rest.empty() &&
        !options->extractSwitch) {
        std::fputs("tivorn-cli: no container named\n", stderr);
        std::fputs(USAGE, stderr);
        return EXIT_USAGE;
    }
    CTerminal::InstallInterruptHandler();
    return Extract(*options);
}
