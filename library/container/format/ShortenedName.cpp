#include "library/container/format/ShortenedName.h"

#include "library/utility/StringConvert.h"

namespace VRAXLibV3::OVFile {

namespace {

// An extension longer than this is part of the name: keeping it could leave no room for the
// name's start.
constexpr std::size_t EXTENSION_MAX = 32;

std::size_t HostSize(const std::wstring& text) {
    return utility::ToUtf8(text).size();
}

} // namespace

bool IsTooLongForHost(const std::wstring& name) {
    // Every character takes at least one byte and at most four.
    if (name.size() > OVFILE_HOST_NAME_MAX) {
        return true;
    }
    return name.size() * 4 > OVFILE_HOST_NAME_MAX && HostSize(name) > OVFILE_HOST_NAME_MAX;
}

std::wstring ShortenedName(const std::wstring& name, std::uint64_t number) {
    std::wstring extension;
    const auto dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot != 0 && HostSize(name.substr(dot)) <= EXTENSION_MAX) {
        extension = name.substr(dot);
    }
    const std::wstring tail = L"~" + std::to_wstring(number) + extension;
    const std::size_t room = OVFILE_HOST_NAME_MAX - HostSize(tail);
    // Whole characters of the start, as many as fit: a character's bytes are never split.
    std::wstring start;
    std::size_t used = 0;
    for (std::size_t at = 0; at < name.size() - extension.size(); ++at) {
        const std::size_t size = HostSize(std::wstring(1, name[at]));
        if (used + size > room) {
            break;
        }
        used += size;
        start.push_back(name[at]);
    }
    return start + tail;
}

} // namespace VRAXLibV3::OVFile
