/*
 * Reports an extraction run in two forms: readable lines through CTerminal and, once SetJson gives
 * a descriptor, one JSON object per line. The object types are message, summary, progress and
 * written. Each reporting method writes its text form only where TextOnStderr (or, for written
 * items, a stream other than stderr) allows, and its JSON form through WriteJson, which does
 * nothing while no descriptor is set. MessageOf turns a library message into a CRunMessage. It
 * splits off a subject after the first blank line, drops lines that only repeat the container, and
 * decides whether the subject is a host file or an item's path.
 */
#include "app/cli/CRunOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include "app/cli/CListingPrinter.h"
#include "app/cli/CTerminal.h"
#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/utility/HostPath.h"
#include "app/utility/StringTable.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::Cli {

namespace {

// "key":"text" for a member of an object; text is exact, escaped as JSON requires.
std::string Member(const char* key, const std::wstring& text) {
    // Starts with a comma, so it is always appended after an object's first member.
    return std::string(",\"") + key + "\":\"" + CListingPrinter::JsonEscape(text) + "\"";
}

// Whether two descriptors reach the same open file (a dup, or the same file opened twice).
bool SameFile(int a, int b) {
    struct stat first {
    }, second{};
    // If either fstat fails, the descriptors count as different.
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

} // namespace

std::wstring CRunOutput::Below(const std::wstring& path, const std::wstring& folder) {
    // "/out/a/b" below "/out" gives "a/b", while "/outer/x" and "/out/" give empty. With the empty
    // folder, "/x" gives "x".
    if (path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
        path[folder.size()] == L'/') {
        return path.substr(folder.size() + 1);
    }
    return {};
}

CRunMessage CRunOutput::MessageOf(const std::wstring& text, const std::wstring& container,
                                  const std::wstring* baseFolder) {
    using PortableTivorn::CVRAXPortableTivornErrorMessageManager;
    CRunMessage message;
    message.container = container;
    int error = 0;
    // Used only to recognise lines naming the container; if the path cannot be resolved, the
    // container as given is used instead.
    const std::wstring resolved =
        container.empty() ? container
                          : PortableTivorn::ResolveHostPath(container, error).value_or(container);
    // Text after the first blank line is the subject; without a blank line there is none.
    const auto blank = text.find(L"\n\n");
    std::wstring body = text.substr(0, blank);
    std::wstring subject = blank == std::wstring::npos ? std::wstring() : text.substr(blank + 2);
    while (!subject.empty() && (subject.back() == L'\n' || subject.back() == L'\r')) {
        subject.pop_back();
    }
    // The library's form of a damaged container reads like an access fault: say what it is.
    const std::wstring broken =
        CVRAXPortableTivornErrorMessageManager::LibraryDetail(VRAXV3_E_BROKEN_FILE, 0, {});
    const auto at = body.find(broken);
    // Only the first occurrence is replaced; at stays set so the subject is later taken as the
    // damaged item's name.
    if (at != std::wstring::npos) {
        body.replace(at, broken.size(),
                     PortableTivorn::LoadString(PortableTivorn::IDS_ANALYSIS_FAILED) +
                         L" (the container is damaged)");
    }
    // The <= bound also visits the empty piece after a trailing newline, which the emptiness test
    // below then drops.
    for (std::size_t start = 0; start <= body.size();) {
        std::size_t end = body.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = body.size();
        }
        std::wstring part = body.substr(start, end - start);
        while (!part.empty() && (part.back() == L'\r' || part.back() == L' ')) {
            part.pop_back();
        }
        // Lines are joined with ": ". For example "Cannot open\n/c.vrx\nDenied" for container
        // "/c.vrx" gives "Cannot open: Denied".
        if (!part.empty() && part != container && part != resolved) {
            message.text += (message.text.empty() ? L"" : L": ") + part;
        }
        start = end + 1;
    }
    // A subject that only repeats the container adds nothing.
    if (subject.empty() || subject == container || subject == resolved) {
        return message;
    }
    if (baseFolder == nullptr) {
        message.file = subject;
    } else if (at != std::wstring::npos) {
        message.path = subject; // the damaged item's name as the container gives it
    } else {
        // A host file below the output folder (the empty one for -O): the item it was for.
        const std::wstring item = Below(subject, *baseFolder);
        (item.empty() ? message.file : message.path) = item.empty() ? subject : item;
    }
    return message;
}

void CRunOutput::SetJson(int fd) {
    m_jsonFd = fd;
    // Also true when fd is a duplicate of standard error or reaches the same file, so text and
    // JSON are kept apart there. A negative fd is never on stderr.
    m_jsonOnStderr = fd == STDERR_FILENO || (fd >= 0 && SameFile(fd, STDERR_FILENO));
}

void CRunOutput::WriteJson(const std::string& line) {
    if (m_jsonFd < 0) {
        return;
    }
    // One write per object where the descriptor takes it, so that a reader never sees half of
    // one; written past interruptions. A descriptor that fails gets no more of this object.
    std::fflush(stderr);
    CTerminal::WriteAll(m_jsonFd, line.data(), line.size());
}

void CRunOutput::Message(const CRunMessage& message) {
    if (TextOnStderr()) {
        std::wstring line = L"tivorn-cli: ";
        // Container, file and item path come first, in that order, each followed by ": ".
        for (const std::wstring* part : {&message.container, &message.file, &message.path}) {
            if (!part->empty()) {
                line += CTerminal::EscapeName(*part) + L": ";
            }
        }
        CTerminal::Print(line + CTerminal::EscapeName(message.text) + L"\n");
    }
    if (Json()) {
        std::string object = "{\"type\":\"message\"";
        if (!message.container.empty()) {
            object += Member("container", message.container);
        }
        if (!message.file.empty()) {
            object += Member("file", message.file);
        }
        if (!message.path.empty()) {
            object += "," + CListingPrinter::JsonPath(message.path, false);
        }
        WriteJson(object + Member("text", message.text) + "}\n");
    }
}

// fields must be JSON members with no braces or leading comma; the object is written even when
// showLine is false.
void CRunOutput::Summary(const std::wstring& line, const std::string& fields, bool showLine) {
    if (showLine && TextOnStderr()) {
        CTerminal::Print(line);
    }
    WriteJson("{\"type\":\"summary\"," + fields + "}\n");
}

void CRunOutput::Progress(const std::wstring& container,
                          const PortableTivorn::CExtractProgressState& state) {
    // bytes counts finished items plus what has been written of the current one.
    WriteJson(
        "{\"type\":\"progress\",\"bytes\":" + std::to_string(state.doneSize + state.itemWritten) +
        ",\"totalBytes\":" + std::to_string(state.totalSize) +
        ",\"items\":" + std::to_string(state.doneCount) +
        ",\"totalItems\":" + std::to_string(state.totalCount) + Member("container", container) +
        "," + CListingPrinter::JsonPath(state.itemName, false) + "}\n");
}

void CRunOutput::Written(std::FILE* stream, const std::wstring& container,
                         const PortableTivorn::CExtractListedItem& item) {
    // An item written under a shortened name shows both: "long -> short".
    if (stream != stderr || TextOnStderr()) {
        const wchar_t* end = item.IsFolder() ? L"/" : L"";
        std::wstring line = CTerminal::EscapeName(item.path) + end;
        if (!item.hostPath.empty()) {
            line += L" -> " + CTerminal::EscapeName(item.hostPath) + end;
        }
        CTerminal::Print(stream, line + L"\n");
    }
    WriteJson("{\"type\":\"written\"" + Member("container", container) + "," +
              CListingPrinter::JsonPath(item.path, false) +
              (item.hostPath.empty() ? std::string() : Member("hostPath", item.hostPath)) +
              ",\"folder\":" + (item.IsFolder() ? "true" : "false") +
              ",\"size\":" + std::to_string(item.size) + "}\n");
}

} // namespace VRAX::Cli
