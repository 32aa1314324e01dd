#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/crypto/CStringEncryptBuffer.h"
#include "app/shell/CExtractSelection.h"
#include "library/engine/ExtractorProtocol.h"

namespace VRAX::PortableTivorn {

// Where the items of a request go.
enum EXTRACT_OUTPUT : int {
    EXTRACT_OUTPUT_SETTINGS = 0, // the settings' output location
    EXTRACT_OUTPUT_FOLDER = 1,   // the request's folder
    EXTRACT_OUTPUT_ASK = 2,      // asked for each container
};

// What happens to an existing file of the same name.
enum EXTRACT_EXISTING : int {
    EXTRACT_EXISTING_SETTINGS = 0, // the settings' overwrite options
    EXTRACT_EXISTING_ASK = 1,      // asked (the settings decide whether older files are too)
    EXTRACT_EXISTING_REPLACE = 2,  // replaced without asking
    EXTRACT_EXISTING_KEEP = 3,     // every existing file kept, without asking
};

// How the containers were named: on a command line (made absolute as given and checked before
// anything is asked, with the command line's messages), or in a window (a dropped file, opened
// by the driver with its messages; none: the wizard chooses one).
enum EXTRACT_NAMED : int {
    EXTRACT_NAMED_COMMAND_LINE = 0,
    EXTRACT_NAMED_WINDOW = 1,
};

// One run of the program's extraction work, as a front end fills it from its command line or
// windows: which containers, where to, by which rules, with which secrets, and what to do with
// them. The driver takes it as it is; nothing of it is written into the settings.
struct CExtractRequest {
    // The containers as the user named them (host bytes; see utility::FromUtf8).
    std::vector<std::wstring> containers;
    EXTRACT_NAMED named = EXTRACT_NAMED_COMMAND_LINE;
    EXTRACT_OUTPUT output = EXTRACT_OUTPUT_SETTINGS;
    std::wstring outputFolder;                               // with EXTRACT_OUTPUT_FOLDER
    std::optional<_VRAXV3_EXTRACTOR_FOLDER_MODE> folderMode; // none: the settings decide
    EXTRACT_EXISTING existing = EXTRACT_EXISTING_SETTINGS;
    // Extract, test (nothing written), list (no body read) or stream (the files' bytes to
    // streamFd, nothing on disk).
    _VRAXV3_EXTRACTOR_MODE mode = VRAXV3_EXTRACTOR_MODE_EXTRACT;
    int streamFd = -1;
    // The items taken (all by default).
    CExtractSelection selection;
    // Whether a damaged item ends the extraction (the desktop program's rule) or is reported
    // and passed over while the rest is extracted.
    _VRAXV3_EXTRACTOR_DAMAGE damage = VRAXV3_EXTRACTOR_DAMAGE_STOP;
    // Whether an item the host cannot take (a file where a folder must go, a folder that
    // refuses writing) ends the extraction (the desktop program's rule) or is reported and
    // passed over.
    _VRAXV3_EXTRACTOR_WRITE_FAILURE writeFailure = VRAXV3_EXTRACTOR_WRITE_FAILURE_STOP;
    // Whether replacing existing files also replaces a file standing where a folder must go.
    bool replaceFilesWithFolders = false;
    // Each item done is reported to the front end (IExtractProgressSink::OnWrittenItem).
    bool reportWritten = false;
    // Secrets tried once when no certificate unlocks, instead of the password question (a
    // wrong one leaves the container locked): the password (kept encrypted) and/or a key file.
    CStringEncryptBuffer password;
    std::wstring keyFile;
    // No progress and no summary.
    bool quiet = false;
};

} // namespace VRAX::PortableTivorn
