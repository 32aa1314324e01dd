#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/shell/ExtractFrontEndTypes.h"

namespace VRAX::Cli {

// What a message is about and what it says. The text line reads
// "tivorn-cli: CONTAINER: FILE: PATH: TEXT", the empty parts left out, every part escaped as
// names are; the JSON object carries the same parts exact.
struct CRunMessage {
    std::wstring container; // the container as the user named it
    std::wstring file;      // another file concerned (a password file, the output folder)
    std::wstring path;      // an item, as the container holds it
    std::wstring text;      // what happened, one line
};

// Where a run reports what happened: messages and summary lines on standard error for people,
// and, when a program asked for them, the same events as JSON objects, one per line, with a
// "type" of "progress", "written", "message" or "summary". The objects go to standard error in
// place of the lines (--progress=json), or to a descriptor of their own (--progress-fd), which
// then carries nothing else while standard error keeps its lines.
class CRunOutput {
public:
    // The objects go to fd from now on (-1: none). When fd is standard error, or the same open
    // file, the lines are left out there, so that every line on it is an object.
    void SetJson(int fd);
    bool Json() const { return m_jsonFd >= 0; }
    // Lines for people go to standard error (false while it carries objects only).
    bool TextOnStderr() const { return !m_jsonOnStderr; }

    void Message(const CRunMessage& message);
    // A summary: line for people (with its line break; left out without showLine, as -q
    // asks), fields for the object (members without braces, e.g. "\"files\":3").
    void Summary(const std::wstring& line, const std::string& fields, bool showLine = true);
    void Progress(const std::wstring& container,
                  const PortableTivorn::CExtractProgressState& state);
    // An item written (-v): its path on stream (folders end in '/'), and an object.
    void Written(std::FILE* stream, const std::wstring& container,
                 const PortableTivorn::CExtractListedItem& item);

    // A message box's text (headline, reason, detail, then after a blank line the error's own
    // text, usually a path) as one message about container: the lines joined with ": "; the
    // path left out when it names the container (named in front already); while the items are
    // being written (baseFolder not null) it is the item's path: as given for a damaged item,
    // below baseFolder for a host file; else the file concerned. A line break inside that path
    // stays part of the path.
    static CRunMessage MessageOf(const std::wstring& text, const std::wstring& container,
                                 const std::wstring* baseFolder);
    // The part of path below folder ("a/b.txt" for "/out/a/b.txt" below "/out"); empty when
    // it is not below it. Below the empty folder is every absolute path.
    static std::wstring Below(const std::wstring& path, const std::wstring& folder);

private:
    void WriteJson(const std::string& line);

    int m_jsonFd = -1;
    bool m_jsonOnStderr = false;
};

} // namespace VRAX::Cli
