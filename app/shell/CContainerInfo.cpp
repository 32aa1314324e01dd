#include "app/shell/CContainerInfo.h"

#include <cerrno>

#include <sys/stat.h>

#include "library/crypto/keyblock/MultiAuthFlag.h"
#include "library/utility/StringConvert.h"

namespace VRAX::PortableTivorn {

namespace {

// The error a failed library call left, or a general failure when it cannot be read.
CErrorDetail Failure(const VRAXLibV3::STL::CErrorWin& error, const std::wstring& path) {
    auto detail = CVRAXPortableTivornErrorMessageManager::FromError(error);
    return detail ? *detail : CErrorDetail{VRAXV3_E_FAIL, 0, path};
}

} // namespace

std::optional<CErrorDetail> OpenCheckedContainer(VRAXLibV3::STL::CArchiveFile& archive,
                                                 const std::wstring& path) {
    if (VRAXLibV3::STL::GetCore() == nullptr) {
        return CErrorDetail{VRAXV3_E_FAIL, 0, path};
    }
    struct stat st {};
    if (::stat(VRAXLibV3::utility::ToUtf8(path).c_str(), &st) != 0) {
        return CErrorDetail{VRAXV3_E_WIN32, static_cast<std::uint32_t>(errno), path};
    }
    if (S_ISDIR(st.st_mode)) {
        return CErrorDetail{VRAXV3_E_NOT_ARCHIVE, 0, path};
    }
    try {
        if (!archive) {
            archive.Create();
        }
        archive.Open(path);
        if (archive.CheckVersion()) {
            return std::nullopt;
        }
    } catch (_VRAXV3_ERROR) {
        if (!archive) {
            return CErrorDetail{VRAXV3_E_FAIL, 0, path};
        }
    }
    const CErrorDetail failure = Failure(archive.GetLastError(), path);
    try {
        archive.Close();
    } catch (_VRAXV3_ERROR) {
    }
    return failure;
}

std::optional<CErrorDetail> ReadContainerInfo(const std::wstring& path, CContainerInfo& info) {
    VRAXLibV3::STL::CArchiveFile archive;
    if (auto failure = OpenCheckedContainer(archive, path)) {
        return failure;
    }
    try {
        info = CContainerInfo{};
        info.password = archive.HasPasswordKey();
        info.passwordLess = archive.HasPasswordLessKey();
        info.publicKey = archive.HasPublicKey();
        info.fileHash = archive.HasFileHashKey();
        info.multiAuthKinds = archive.GetMultiAuthKinds();
        try {
            info.information = archive.GetInformation();
        } catch (_VRAXV3_ERROR) {
            info.informationUnreadable = true;
        }
        archive.Close();
    } catch (_VRAXV3_ERROR) {
        return Failure(archive.GetLastError(), path);
    }
    return std::nullopt;
}

std::wstring MultiAuthKindName(std::uint32_t mask) {
    static const struct {
        std::uint32_t bit;
        const wchar_t* name;
    } kFactors[] = {{VRAXLibV3::OVFile::MULTIAUTH_PASSWORD, L"password"},
                    {VRAXLibV3::OVFile::MULTIAUTH_KEYFILE, L"key file"},
                    {VRAXLibV3::OVFile::MULTIAUTH_PASSWORDLESS, L"this PC and user"},
                    {VRAXLibV3::OVFile::MULTIAUTH_PUBLICKEY, L"identity certificate"}};
    std::wstring out;
    for (const auto& f : kFactors) {
        if (mask & f.bit) {
            out += (out.empty() ? L"" : L" + ") + std::wstring(f.name);
        }
    }
    return out.empty() ? L"(none)" : out;
}

std::wstring FormatContainerInfo(const std::wstring& path, const CContainerInfo& info) {
    std::wstring keys;
    const std::pair<bool, const wchar_t*> kinds[] = {
        {info.password, L"password"},
        {info.passwordLess, L"this PC and user"},
        {info.publicKey, L"identity certificate"},
        {info.fileHash, L"key file"},
        {!info.multiAuthKinds.empty(), L"multi-authentication"},
    };
    for (const auto& [present, name] : kinds) {
        if (present) {
            keys += (keys.empty() ? L"" : L", ") + std::wstring(name);
        }
    }
    std::wstring out = path + L"\n  keys: " + (keys.empty() ? L"(none)" : keys) + L"\n";
    for (std::uint32_t mask : info.multiAuthKinds) {
        out += L"  multi-authentication: " + MultiAuthKindName(mask) + L"\n";
    }
    if (info.informationUnreadable) {
        out += L"  information: (cannot be read: the information text is damaged)\n";
    } else if (info.information.empty()) {
        out += L"  information: (none)\n";
    } else {
        out += L"  information:\n";
        std::size_t start = 0;
        while (start <= info.information.size()) {
            const auto end = info.information.find(L'\n', start);
            std::wstring line = info.information.substr(
                start, end == std::wstring::npos ? std::wstring::npos : end - start);
            if (!line.empty() && line.back() == L'\r') {
                line.pop_back();
            }
            out += L"    " + line + L"\n";
            if (end == std::wstring::npos) {
                break;
            }
            start = end + 1;
        }
    }
    return out;
}

} // namespace VRAX::PortableTivorn
