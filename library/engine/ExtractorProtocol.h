#pragma once
#include <cstdint>

// Values the extraction engine shares with the application: its policies, the answers to a
// question, the event codes of the callback and the states of its status.

// Whether an existing output file is asked about before it is replaced. The values are those
// the flat interface has always taken; OverwriteModeOf maps any other to REPLACE.
enum _VRAXV3_EXTRACTOR_OVERWRITE_MODE : std::uint32_t {
    VRAXV3_EXTRACTOR_OVERWRITE_ASK = 1,       // ask when the output file exists
    VRAXV3_EXTRACTOR_OVERWRITE_REPLACE = 2,   // replace without asking
    VRAXV3_EXTRACTOR_OVERWRITE_ASK_NEWER = 3, // ask when it exists and is newer than the item
    VRAXV3_EXTRACTOR_OVERWRITE_KEEP = 4,      // keep every existing output file, never asking
};

// Where the items go below the output folder; FolderModeOf maps any other value to DIRECT.
enum _VRAXV3_EXTRACTOR_FOLDER_MODE : std::uint32_t {
    VRAXV3_EXTRACTOR_FOLDER_DIRECT = 1,    // the output folder itself
    VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER = 2, // a subfolder named after the container
    // the same, unless the container's only top-level item is a folder
    VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER_UNLESS_SINGLE = 3,
};

// A mode as it crosses the flat interface, where any number may arrive.
constexpr _VRAXV3_EXTRACTOR_OVERWRITE_MODE OverwriteModeOf(std::uint32_t value) {
    switch (value) {
    case VRAXV3_EXTRACTOR_OVERWRITE_ASK:
    case VRAXV3_EXTRACTOR_OVERWRITE_ASK_NEWER:
    case VRAXV3_EXTRACTOR_OVERWRITE_KEEP:
        return static_cast<_VRAXV3_EXTRACTOR_OVERWRITE_MODE>(value);
    default:
        return VRAXV3_EXTRACTOR_OVERWRITE_REPLACE;
    }
}
constexpr _VRAXV3_EXTRACTOR_FOLDER_MODE FolderModeOf(std::uint32_t value) {
    switch (value) {
    case VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER:
    case VRAXV3_EXTRACTOR_FOLDER_SUBFOLDER_UNLESS_SINGLE:
        return static_cast<_VRAXV3_EXTRACTOR_FOLDER_MODE>(value);
    default:
        return VRAXV3_EXTRACTOR_FOLDER_DIRECT;
    }
}

// The answer to a question about an existing file.
enum _VRAXV3_EXTRACTOR_UPDATE_RESPONSE : std::uint32_t {
    VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NONE = 0,
    VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES = 1,
    VRAXV3_EXTRACTOR_UPDATE_RESPONSE_YES_ALL = 2,
    VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO = 3,
    VRAXV3_EXTRACTOR_UPDATE_RESPONSE_NO_ALL = 4,
};

// What a run does with the unlocked container.
enum _VRAXV3_EXTRACTOR_MODE : std::uint32_t {
    VRAXV3_EXTRACTOR_MODE_EXTRACT = 0, // write every item below the output folder
    // decrypt, inflate and check every body, writing nothing; damaged items are reported
    // (VRAXV3_EXTRACTOR_EVENT_DAMAGED_ITEM) and the run goes on
    VRAXV3_EXTRACTOR_MODE_TEST = 1,
    // report every item (VRAXV3_EXTRACTOR_EVENT_ITEM) without reading any body
    VRAXV3_EXTRACTOR_MODE_LIST = 2,
    // decrypt, inflate and check every file's body and write its bytes, in container order, to
    // the output stream (SetOutputStream); nothing is made on disk
    VRAXV3_EXTRACTOR_MODE_STREAM = 3,
};

// What a damaged item (a body out of range, not inflatable, or failing its check value or
// size) does to an extracting run. Testing always goes on.
enum _VRAXV3_EXTRACTOR_DAMAGE : std::uint32_t {
    VRAXV3_EXTRACTOR_DAMAGE_STOP = 0, // the run ends with the failure
    // the item's partial file is removed, it is reported (VRAXV3_EXTRACTOR_EVENT_DAMAGED_ITEM)
    // and the run goes on with the next item
    VRAXV3_EXTRACTOR_DAMAGE_SKIP = 1,
};

// What an item the host cannot take (a system failure at its place: a file where a folder must
// go, a folder where a file must go, a folder that refuses writing) does to an extracting run.
enum _VRAXV3_EXTRACTOR_WRITE_FAILURE : std::uint32_t {
    VRAXV3_EXTRACTOR_WRITE_FAILURE_STOP = 0, // the run ends with the failure
    // the item's partial file is removed, it is reported (VRAXV3_EXTRACTOR_EVENT_FAILED_ITEM)
    // and the run goes on with the next item; a failure of the whole destination (disk full,
    // quota, read-only file system, an input/output error) still ends the run
    VRAXV3_EXTRACTOR_WRITE_FAILURE_SKIP = 1,
};

// How a pattern of a run's item selection counts.
enum _VRAXV3_EXTRACTOR_PATTERN : std::uint32_t {
    VRAXV3_EXTRACTOR_PATTERN_INCLUDE = 1, // items matching one (or in a folder that does) only
    VRAXV3_EXTRACTOR_PATTERN_EXCLUDE = 2, // items matching one (or in such a folder) left out
};

// One item as a listing or a test reports it; valid only while the callback runs.
struct VRAXV3_EXTRACTOR_ITEM {
    const wchar_t* path = nullptr; // relative to the container's root, names joined with '/'
    std::uint64_t size = 0;        // bytes of the file (0 for a folder)
    std::uint64_t storedSize = 0;  // bytes of its body in the container, before cipher padding
    std::uint64_t writeTime = 0;   // last write, Windows file time (UTC); 0 when unknown
    std::uint32_t attributes = 0;  // Windows attribute bits (0x01 read-only, 0x10 folder)
    // Where the item goes below the base folder, names joined with '/', when a name on its way
    // was shortened to fit the host's limit; null otherwise.
    const wchar_t* hostPath = nullptr;
    std::uint32_t systemError = 0; // FAILED_ITEM: the errno of the failure
    bool endsRun = false;          // FAILED_ITEM: the run ends with this failure
};

// What a run did with the items so far: what reached the disk and what was left as it was.
struct VRAXV3_EXTRACTOR_OUTCOME {
    std::uint64_t writtenFiles = 0;   // files created and completed
    std::uint64_t writtenFolders = 0; // folders made or kept for an item
    std::uint64_t writtenSize = 0;    // bytes of the written files
    std::uint64_t keptFiles = 0;      // existing files left in place (the answer was no)
};

// Event codes passed to the callback.
enum _VRAXV3_EXTRACTOR_EVENT : std::uint32_t {
    VRAXV3_EXTRACTOR_EVENT_START = 1, // sender: the extractor manager
    VRAXV3_EXTRACTOR_EVENT_END = 255,
    VRAXV3_EXTRACTOR_EVENT_CREATE_FILE = 257,
    VRAXV3_EXTRACTOR_EVENT_WRITTEN_FILE = 258,
    VRAXV3_EXTRACTOR_EVENT_QUESTION = 259, // answer before returning
    VRAXV3_EXTRACTOR_EVENT_ITEM = 260,     // listing; sender: const VRAXV3_EXTRACTOR_ITEM*
    // test, or DAMAGE_SKIP; sender: const VRAXV3_EXTRACTOR_ITEM*
    VRAXV3_EXTRACTOR_EVENT_DAMAGED_ITEM = 261,
    // extract or stream, when asked for (SetReportWritten): an item is done (a file written
    // whole, a folder made when extracting); sender: const VRAXV3_EXTRACTOR_ITEM*
    VRAXV3_EXTRACTOR_EVENT_WRITTEN_ITEM = 262,
    // extract: an item whose own name was shortened to fit the host is done (hostPath says
    // where it went); sent whether or not written items are reported
    VRAXV3_EXTRACTOR_EVENT_RENAMED_ITEM = 263,
    // extract: an item the host could not take (systemError says why); its partial file is
    // gone. With WRITE_FAILURE_SKIP the run goes on unless the failure ends it; sender: const
    // VRAXV3_EXTRACTOR_ITEM*
    VRAXV3_EXTRACTOR_EVENT_FAILED_ITEM = 264,
    VRAXV3_EXTRACTOR_EVENT_CLOSED_FILE = 511,
};

// Status states of the extraction and of the current file.
enum _VRAXV3_EXTRACTOR_STATE : std::uint32_t {
    VRAXV3_EXTRACTOR_STATE_INITIAL = 0,
    VRAXV3_EXTRACTOR_STATE_STARTED = 1,
    VRAXV3_EXTRACTOR_STATE_PARSED = 2,
    VRAXV3_EXTRACTOR_STATE_ASKED = 16,
    VRAXV3_EXTRACTOR_STATE_ENDED = 0x10000,
    VRAXV3_EXTRACTOR_STATE_ERROR_ENDED = 0x10001,
};
enum _VRAXV3_EXTRACTOR_FILE_STATE : std::uint32_t {
    VRAXV3_EXTRACTOR_FILE_NONE = 0,
    VRAXV3_EXTRACTOR_FILE_CREATED = 1,
    VRAXV3_EXTRACTOR_FILE_WRITTEN = 2,
    VRAXV3_EXTRACTOR_FILE_CLOSED = 3,
    VRAXV3_EXTRACTOR_FILE_ERROR_CLOSED = 4,
};

// The event function: callback data, event code, sender (pointer-sized).
using VRAXV3_EXTRACTOR_CALLBACK = void (*)(std::uint32_t data, std::uint32_t event, void* sender);
