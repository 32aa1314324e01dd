#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"

#include <cstdio>
#include <cstring>

#include "app/stl/CError.h"
#include "app/utility/StringTable.h"
#include "library/utility/StringConvert.h"
#include "library/utility/VRAXV3Error.h"

namespace VRAX::PortableTivorn {

namespace {

std::wstring Append(const std::wstring& text) {
    return text.empty() ? text : L"\n\n" + text;
}

std::wstring FormatHex(unsigned id, std::uint32_t value) {
    std::wstring format = LoadString(id);
    wchar_t hex[16];
    std::swprintf(hex, 16, L"%X", static_cast<unsigned>(value));
    const auto at = format.find(L"%X");
    if (at != std::wstring::npos) {
        format.replace(at, 2, hex);
    }
    return format;
}

} // namespace

CVRAXPortableTivornErrorMessageManager::Detail
CVRAXPortableTivornErrorMessageManager::FromError(const VRAXLibV3::STL::CErrorWin& error) {
    if (!error) {
        return std::nullopt;
    }
    try {
        CErrorDetail detail;
        detail.code = error.GetCode();
        if (detail.code == VRAXV3_E_WIN32) {
            detail.systemCode = error.GetWin32Code();
        }
        detail.text = error.GetMessage();
        return detail;
    } catch (...) {
        return std::nullopt;
    }
}

std::wstring CVRAXPortableTivornErrorMessageManager::SystemText(std::uint32_t systemCode) {
    char buffer[256] = {};
    // GNU strerror_r returns the text, which may or may not live in the buffer.
    const char* text = strerror_r(static_cast<int>(systemCode), buffer, sizeof(buffer));
    std::wstring result = VRAXLibV3::utility::FromUtf8(text != nullptr ? text : "");
    while (!result.empty() && (result.back() == L'\r' || result.back() == L'\n')) {
        result.pop_back();
    }
    return result;
}

std::wstring CVRAXPortableTivornErrorMessageManager::LibraryDetail(std::uint32_t code,
                                                                   std::uint32_t systemCode,
                                                                   const std::wstring& text) {
    if (code == VRAXV3_E_WIN32) {
        return SystemText(systemCode) + Append(text);
    }
    return LoadString(IDS_FILE_ACCESS_ERROR) + L"\n" + FormatHex(IDS_LIBRARY_ERROR, code) +
           Append(text);
}

std::wstring CVRAXPortableTivornErrorMessageManager::CommandLine(const Detail& error) const {
    if (!error) {
        return LoadString(IDS_FILE_ACCESS_ERROR);
    }
    switch (error->code) {
    case VRAXV3_E_NOT_ARCHIVE:
        return LoadString(IDS_NOT_CONTAINER) + Append(error->text);
    case VRAXV3_E_VERSION:
    case VRAXV3_E_ENCODE_INFO:
        return LoadString(IDS_VERSION_MISMATCH) + Append(error->text);
    case VRAXV3_E_WIN32:
        return LoadString(IDS_FILE_ACCESS_ERROR) + L"\n" +
               LibraryDetail(error->code, error->systemCode, error->text);
    default:
        return LibraryDetail(error->code, error->systemCode, error->text);
    }
}

std::wstring CVRAXPortableTivornErrorMessageManager::Open(const Detail& error) const {
    if (error && error->code >= VRAXV3_E_VERSION && error->code <= VRAXV3_E_NO_FILEHASH) {
        return LoadString(IDS_VERSION_MISMATCH) + Append(error->text);
    }
    return CommandLine(error);
}

std::wstring CVRAXPortableTivornErrorMessageManager::WrongPassword(const Detail& error) const {
    std::wstring message = LoadString(IDS_WRONG_PASSWORD);
    if (!error || error->code == VRAXV3_E_AUTH) {
        return message;
    }
    if (error->code == VRAXV3_E_WIN32) {
        return message + L"\n" + LibraryDetail(error->code, error->systemCode, error->text);
    }
    return message + L"\n" + LibraryDetail(error->code, error->systemCode, std::wstring());
}

std::wstring CVRAXPortableTivornErrorMessageManager::ExtractFailed(const Detail& error) const {
    std::wstring message = LoadString(IDS_EXTRACT_FAILED);
    if (!error) {
        return message;
    }
    return message + L"\n" + LibraryDetail(error->code, error->systemCode, error->text);
}

std::wstring CVRAXPortableTivornErrorMessageManager::AnalysisFailed(const Detail& error) const {
    std::wstring message = LoadString(IDS_ANALYSIS_FAILED);
    if (!error) {
        return message;
    }
    return message + L"\n" + LibraryDetail(error->code, error->systemCode, error->text);
}

std::wstring
CVRAXPortableTivornErrorMessageManager::SystemError(std::uint32_t systemCode,
                                                    const std::wstring& argument) const {
    const std::wstring system = systemCode != 0 ? SystemText(systemCode) : std::wstring();
    if (system.empty() && argument.empty()) {
        return LoadString(IDS_FILE_ACCESS_ERROR);
    }
    return LoadString(IDS_FILE_ACCESS_ERROR) + L"\n" + system + Append(argument);
}

std::wstring CVRAXPortableTivornErrorMessageManager::Cancelled() const {
    return LoadString(IDS_CANCELLED);
}

} // namespace VRAX::PortableTivorn
