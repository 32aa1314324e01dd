/*
 * Maps an engine failure to the C interface's status, errno and a UTF-8 message built from the
 * programs' localized string table. FromEngine chooses the status and message from the engine's
 * status, then appends the engine's own text, such as a path, after a blank line. Usage builds a
 * failure from the interface's own checks and takes its text as given.
 */
#include "capi/CStatusText.h"

#include <cstdio>
#include <cstring>

#include "app/utility/StringTable.h"
#include "capi/tivorn.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::Capi {

namespace {

using PortableTivorn::LoadString;

// An empty text adds nothing, so the message never ends in a dangling blank line.
std::wstring WithText(std::wstring message, const std::wstring& text) {
    return text.empty() ? message : message + L"\n\n" + VRAXLibV3::utility::ForDisplay(text);
}

// "Encryption library error (0x…)" with the engine's code, as the programs show it.
std::wstring LibraryCode(std::uint32_t code) {
    // Only the first %X in the loaded format is replaced, and a format without one comes back
    // unchanged. Code 255 gives FF, and the 16-wide buffer holds the at most eight hex digits of a
    // 32-bit code.
    std::wstring format = LoadString(PortableTivorn::IDS_LIBRARY_ERROR);
    wchar_t hex[16];
    std::swprintf(hex, 16, L"%X", static_cast<unsigned>(code));
    const auto at = format.find(L"%X");
    if (at != std::wstring::npos) {
        format.replace(at, 2, hex);
    }
    return format;
}

std::wstring SystemText(int code) {
    char buffer[256] = {};
    // GNU strerror_r returns the text, which may or may not live in the buffer.
    const char* text = strerror_r(code, buffer, sizeof(buffer));
    // The empty fallback covers only a null result from strerror_r.
    return VRAXLibV3::utility::FromUtf8(text != nullptr ? text : "");
}

} // namespace

CStatusText CStatusText::FromEngine(const VRAXLibV3::Exception::CExceptionStatus& engine) {
    using namespace PortableTivorn;
    CStatusText result;
    std::wstring message;
    switch (engine.status) {
    case VRAXV3_E_INVALID_ARG:
        result.status = TIVORN_E_INVALID_ARG;
        message = LoadString(IDS_FILE_ACCESS_ERROR) + L"\n" + LibraryCode(engine.status);
        break;
    case VRAXV3_E_NOT_ARCHIVE:
        result.status = TIVORN_E_NOT_CONTAINER;
        message = LoadString(IDS_NOT_CONTAINER);
        break;
    // Every status in this group is a container this library cannot open, so they share one status
    // and one message.
    case VRAXV3_E_VERSION:
    case VRAXV3_E_ENCODE_INFO:
    case VRAXV3_E_NO_PASSWORD:
    case VRAXV3_E_NO_PASSWORDLESS:
    case VRAXV3_E_NO_PUBLICKEY:
    case VRAXV3_E_NO_FILEHASH:
    case VRAXV3_E_NO_MULTIAUTH:
        result.status = TIVORN_E_UNSUPPORTED;
        message = LoadString(IDS_VERSION_MISMATCH);
        break;
    case VRAXV3_E_BROKEN_FILE:
        result.status = TIVORN_E_DAMAGED;
        message = LoadString(IDS_ANALYSIS_FAILED) + L"\n" + LibraryCode(engine.status);
        break;
    case VRAXV3_E_AUTH:
        result.status = TIVORN_E_BAD_KEY;
        message = LoadString(IDS_WRONG_PASSWORD);
        break;
    case VRAXV3_E_CANCEL:
        result.status = TIVORN_E_CANCELLED;
        message = LoadString(IDS_CANCELLED);
        break;
    case VRAXV3_E_WIN32:
        result.status = TIVORN_E_SYSTEM;
        // Only this case fills systemCode, which tivorn_error_errno hands out.
        result.systemCode = static_cast<int>(engine.systemCode);
        message = LoadString(IDS_FILE_ACCESS_ERROR) + L"\n" + SystemText(result.systemCode);
        break;
    default:
        result.status = TIVORN_E_FAILED;
        message = LoadString(IDS_FILE_ACCESS_ERROR) + L"\n" + LibraryCode(engine.status);
        break;
    }
    result.message = VRAXLibV3::utility::ToUtf8(WithText(message, engine.message));
    return result;
}

// The text is not looked up in the string table, so it stays exactly as given and is not
// translated.
CStatusText CStatusText::Usage(int status, const char* what) {
    CStatusText result;
    result.status = status;
    result.message = what;
    return result;
}

} // namespace VRAX::Capi
