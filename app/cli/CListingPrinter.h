#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/shell/ExtractFrontEndTypes.h"

namespace VRAX::Cli {

// Prints listings on a stream as the items come, in constant memory: a table per container
// with a total line (names escaped as everywhere in tivorn-cli), or one JSON document for all
// containers (names exact, escaped as JSON requires, control and bidirectional characters as
// \u escapes). An item whose path the host cannot hold as it is shows where extracting writes it
// as well ("name -> host name"; "hostPath" in JSON).
class CListingPrinter {
public:
    CListingPrinter(std::FILE* stream, bool json) : m_stream(stream), m_json(json) {}

    // path: the container as the user named it.
    void BeginContainer(const std::wstring& path);
    void Item(const PortableTivorn::CExtractListedItem& item);
    // The container's total; listed says whether the listing ran to its end. A table whose
    // container could not be listed at all is left out.
    void EndContainer(bool listed);
    // Closes the JSON document.
    void Finish();

    // JSON string contents for text (without the quotes), always valid Unicode: a lone
    // surrogate or a byte that is not UTF-8 becomes U+FFFD, and exact turns false.
    static std::string JsonEscape(const std::wstring& text, bool* exact = nullptr);
    // The "path" member for a path, and where U+FFFD stands in it the exact form beside it:
    // "pathBytes" (hexadecimal) for a host path, "pathUtf16" (the units) for an item's name.
    static std::string JsonPath(const std::wstring& path, bool hostBytes);
    // A Windows file time as "YYYY-MM-DD HH:MM:SS" in local time, or as ISO 8601 UTC
    // ("…T…Z"); empty for 0.
    static std::string FormatTime(std::uint64_t fileTime, bool utc);

private:
    void Write(const std::string& text);
    void WriteHeader();

    std::FILE* m_stream;
    bool m_json;
    std::wstring m_path;
    bool m_headerDue = false;
    bool m_anyContainer = false;
    bool m_anyItem = false;
    std::uint64_t m_files = 0;
    std::uint64_t m_folders = 0;
    std::uint64_t m_size = 0;
    std::uint64_t m_stored = 0;
};

} // namespace VRAX::Cli
