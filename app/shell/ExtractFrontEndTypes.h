#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "app/crypto/CStringEncryptBuffer.h"
#include "library/container/format/CWinFileAttributeMap.h"
#include "library/engine/ExtractorProtocol.h"

namespace VRAX::PortableTivorn {

// What the driver and a front end pass to each other: kinds of messages, the fields a check
// points at, the answers to the overwrite question, and the records of the questions and the
// progress.

enum EXTRACT_MESSAGE_KIND : int {
    EXTRACT_MESSAGE_ERROR = 0,       // error icon
    EXTRACT_MESSAGE_INFORMATION = 1, // information icon (cancelled, hints)
};

// The fields whose checks can fail; front ends with windows point at the field.
enum EXTRACT_FIELD : int {
    EXTRACT_FIELD_SOURCE = 0,   // the container to open
    EXTRACT_FIELD_PASSWORD = 1, // the password
    EXTRACT_FIELD_KEY_FILE = 2, // the key file
    EXTRACT_FIELD_PIN = 3,      // the PIN of a certificate
    EXTRACT_FIELD_OUTPUT = 4,   // the output folder
};

// The five ways to answer the question about an existing file: four become the engine's
// answers (CExtractPolicy::Response), cancel answers nothing and stops the extraction.
enum EXTRACT_OVERWRITE_ANSWER : std::uint32_t {
    EXTRACT_OVERWRITE_CANCEL = 0,
    EXTRACT_OVERWRITE_YES = 1,
    EXTRACT_OVERWRITE_YES_ALL = 2,
    EXTRACT_OVERWRITE_NO = 3,
    EXTRACT_OVERWRITE_NO_ALL = 4,
};

// What the password question hands back: the password (encrypted) and the key file named.
// What the password question shows of the container: its information text (may be empty)
// and whether a key file can open it (a key-file block, or a multi-authentication combination
// with one); a front end that asks one thing at a time asks for a key file only then.
struct CPasswordQuestion {
    std::wstring comment;
    bool keyFileAccepted = true;
};

struct CExtractPasswordInput {
    CStringEncryptBuffer password;
    std::wstring keyFilePath;

    // Set by the driver before the question is asked: tries the certificates again (a USB
    // memory may have been mounted meanwhile); true when that unlocked the container. The front
    // end calls it when the USB watcher reports a change while the question is open, on the
    // question's own thread and never while a call of it is still running.
    std::function<bool()> authenticateAutomatically;
    // Set by the front end when authenticateAutomatically unlocked: the question ended as after
    // an accepted password, and nothing typed is used.
    bool unlocked = false;
};

// The engine's question: the file concerned, the file on disk and the item in the container.
struct CExtractOverwriteQuestion {
    std::wstring path;
    VRAXLibV3::OVFile::CWinFileAttributeData existing;
    VRAXLibV3::OVFile::CWinFileAttributeData archived;
};

// One progress snapshot as the two bars show it (percentages 0-100).
struct CExtractProgressState {
    std::wstring itemName;
    std::uint32_t overallPercent = 0;
    std::uint32_t itemPercent = 0;
    std::uint64_t doneCount = 0;
    std::uint64_t totalCount = 0;
    // The sizes behind the percentages, for front ends that show more than the bars.
    std::uint64_t doneSize = 0;
    std::uint64_t totalSize = 0;
    std::uint64_t itemWritten = 0;
    std::uint64_t itemSize = 0;
    // Where the items go and what reached the disk so far, as the engine counts them.
    std::wstring baseFolder;
    VRAXV3_EXTRACTOR_OUTCOME outcome;
};

// One item of a container as a listing shows it, or a damaged one found by a test.
struct CExtractListedItem {
    std::wstring path; // relative to the container's root, names joined with '/'
    std::uint64_t size = 0;
    std::uint64_t storedSize = 0; // bytes of the body in the container
    std::uint64_t writeTime = 0;  // last write, Windows file time (UTC); 0 when unknown
    std::uint32_t attributes = 0; // Windows attribute bits
    // Where the item goes below the output folder when a name on its way is too long for the
    // host and was shortened; empty when it goes by its own path.
    std::wstring hostPath;
    int systemError = 0;  // an item that could not be written: the errno of the failure
    bool endsRun = false; // and whether the extraction ends with it

    bool IsFolder() const { return (attributes & 0x10) != 0; }
    bool IsReadOnly() const { return (attributes & 0x01) != 0; }
};

// The driver's check of what a question took, run each time the user confirms it (OK, Next,
// Finish). True: accepted, the question closes. False: the check has already said why (a
// message or a field error) and the question stays open for another try. The path and folder
// checks may rewrite the text (a blank output folder becomes the desktop).
using CSelectFileCheck = std::function<bool(std::wstring& path)>;
using CPasswordCheck = std::function<bool(const CExtractPasswordInput& input)>;
using CPinCheck = std::function<bool(std::size_t chosen, const CStringEncryptBuffer& pin)>;
using COutputFolderCheck = std::function<bool(std::wstring& folder)>;

} // namespace VRAX::PortableTivorn
