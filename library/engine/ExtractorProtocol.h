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

// Event codes passed to the callback.
enum _VRAXV3_EXTRACTOR_EVENT : std::uint32_t {
    VRAXV3_EXTRACTOR_EVENT_START = 1, // sender: the extractor manager
    VRAXV3_EXTRACTOR_EVENT_END = 255,
    VRAXV3_EXTRACTOR_EVENT_CREATE_FILE = 257,
    VRAXV3_EXTRACTOR_EVENT_WRITTEN_FILE = 258,
    VRAXV3_EXTRACTOR_EVENT_QUESTION = 259, // answer before returning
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
