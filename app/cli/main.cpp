#include <fcntl.h>
#include <openssl/crypto.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cli/CCliOptions.h"
#include "app/cli/CGetDeviceKeyPrivateKeyFileImpl.h"
#include "app/cli/CInfoCommand.h"
#include "app/cli/CSettingsCommand.h"
#include "app/cli/CTerminal.h"
#include "app/cli/CTerminalExtractDialogs.h"
#include "app/shell/CvraxPortableTivornApp.h"
#include "app/utility/StringTable.h"
#include "app/stl/CoreHolder.h"
#include "library/core/ICore.h"
#include "library/utility/CObjectRelease.h"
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
    "Extracts each locked container FILE in order, independently of how the previous one\n"
    "ended. Switches (case-insensitive) begin with \"-\":\n"
    "  -o DIR                 extract into DIR (instead of the settings' output folder)\n"
    "  -os                    ask for the output folder (wins over -o)\n"
    "  -d                     extract mode (implied by naming files)\n"
    "Options for this run (they override the settings):\n"
    "  --password-file F      the password, UTF-8, from file F (one trailing newline dropped)\n"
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
    "Without a terminal on standard input nothing is asked: a missing or wrong secret, a PIN or\n"
    "an output folder to choose fails with status 3, and existing files are kept unless\n"
    "--overwrite says otherwise. Ctrl-C cancels the running extraction.\n"
    "\n"
    "Exit status: 0 all extracted; 1 a container damaged, unsupported or failed;\n"
    "2 usage; 3 not unlocked (wrong or missing secret, or a question without a terminal);\n"
    "130 cancelled.\n"
    "\n"
    "Environment: TIVORN_SETTINGS_FILE, TIVORN_KEY_FILE and TIVORN_USER_KEY_ID_FILE replace\n"
    "the settings file beside the program, this PC's certificate file and the user key ID.\n";

CCorePaths CorePaths() {
    CCorePaths paths = CCorePaths::Default();
    const auto take = [](const char* name, std::wstring& path) {
        if (const char* value = std::getenv(name); value != nullptr && *value) {
            path = VRAXLibV3::utility::FromUtf8(value);
        }
    };
    take("TIVORN_SETTINGS_FILE", paths.settingFile);
    take("TIVORN_KEY_FILE", paths.thisPcKeyFile);
    take("TIVORN_USER_KEY_ID_FILE", paths.userKeyIdFile);
    return paths;
}

// The password file's text with one trailing line break dropped, kept only encrypted. Read
// with plain read() so that no stream buffer keeps a copy.
bool ReadPasswordFile(const std::string& path, CStringEncryptBuffer& password) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    secure::STL::string bytes;
    char chunk[256];
    ssize_t n = 0;
    while ((n = ::read(fd, chunk, sizeof(chunk))) > 0) {
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    OPENSSL_cleanse(chunk, sizeof(chunk));
    ::close(fd);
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
    if (CTerminal::IsInterrupted()) {
        return EXIT_CANCELLED;
    }
    return failed      ? EXIT_FAILED
           : locked    ? EXIT_NOT_UNLOCKED
           : cancelled ? EXIT_CANCELLED
                       : EXIT_DONE;
}

int Extract(const Cli::CCliOptions& options) {
    const bool interactive = CTerminal::IsInteractive();
    Cli::CTerminalExtractDialogs dialogs(interactive, CTerminal::CanDrawProgress());
    dialogs.SetOverwrite(options.overwrite);

    CStringEncryptBuffer password;
    if (!options.passwordFile.empty() && !ReadPasswordFile(options.passwordFile, password)) {
        CTerminal::Print(L"tivorn-cli: " + VRAXLibV3::utility::FromUtf8(options.passwordFile) +
                         L": cannot be read\n");
        return EXIT_USAGE;
    }
    dialogs.SetSuppliedSecrets(password, VRAXLibV3::utility::FromUtf8(options.keyFile));

    CvraxPortableTivornApp app(dialogs, dialogs);
    if (!app.CreateCore(CorePaths())) {
        return EXIT_FAILED;
    }
    if (!app.InitializeCore()) {
        return dialogs.NeedsInput() ? EXIT_NOT_UNLOCKED : EXIT_FAILED;
    }
    if (!options.privateKeyFile.empty()) {
        utility::CObjectRelease<Cli::CGetDeviceKeyPrivateKeyFileImpl*> source(
            Cli::CGetDeviceKeyPrivateKeyFileImpl::Create(options.privateKeyFile));
        if (!source) {
            CTerminal::Print(L"tivorn-cli: " +
                             VRAXLibV3::utility::FromUtf8(options.privateKeyFile) +
                             L": cannot be read\n");
            return EXIT_USAGE;
        }
        app.GetCore()->AddDeviceKeySource(source.Get());
    }
    if (options.command == Cli::CCliOptions::COMMAND_SETTINGS) {
        const int status = Cli::RunSettingsCommand(*app.GetCore(), options.rest, interactive);
        if (status == EXIT_USAGE) {
            std::fputs(USAGE, stderr);
        }
        return status;
    }

    std::vector<std::wstring> arguments;
    for (const auto& argument : options.rest) {
        arguments.push_back(VRAXLibV3::utility::FromUtf8(argument));
    }
    CVRAXPortableTivornCommandLineData data;
    if (!app.ProcessCommandLine(arguments, data)) {
        return EXIT_FAILED;
    }
    if (data.mode != CVRAXPortableTivornCommandLineData::MODE_EXTRACT) {
        // Without files the desktop program would open its window; here there is nothing to do.
        std::fputs(USAGE, stderr);
        return EXIT_USAGE;
    }

    // The command line's overrides of the options, on top of the settings.
    CExtractOptionSetting overrides = app.GetCore()->GetSetting().extract.option;
    if (options.overwrite == Cli::CLI_OVERWRITE_ALL) {
        overrides.askOverwrite = 0;
    } else if (options.overwrite != Cli::CLI_OVERWRITE_SETTINGS) {
        overrides.askOverwrite = 1;
    }
    if (options.folderMode != 0) {
        overrides.autoCreateFolder = options.folderMode == 1 ? 0 : 1;
        overrides.notCreateDoubleFolder = options.folderMode == 3 ? 1 : 0;
    }
    app.SetOptionOverrides(&overrides);
    app.SetProgressTick(std::chrono::milliseconds(100));

    std::vector<Result> results;
    bool needsInput = false;
    for (const auto& file : data.files) {
        if (CTerminal::IsInterrupted()) {
            break;
        }
        dialogs.BeginExtraction();
        results.push_back(app.ExtractFileFromCommandLine(data, file));
        needsInput = needsInput || dialogs.NeedsInput();
    }
    return StatusOf(results, needsInput);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = Cli::CCliOptions::Parse(arguments, error);
    if (!options) {
        std::fprintf(stderr, "tivorn-cli: %s\n\n%s", error.c_str(), USAGE);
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
    if (options->command == Cli::CCliOptions::COMMAND_EXTRACT && options->rest.empty()) {
        std::fputs(USAGE, stderr);
        return EXIT_USAGE;
    }
    CTerminal::InstallInterruptHandler();
    return Extract(*options);
}
