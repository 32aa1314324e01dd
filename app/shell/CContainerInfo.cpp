#include "app/shell/CContainerInfo.h"

#include "app/stl/CArchiveFile.h"
#include "library/crypto/keyblock/MultiAuthFlag.h"

namespace VRAX::PortableTivorn {

namespace {

// The error a failed library call left, or a general failure when it cannot be read.
CErrorDetail Failure(const VRAXLibV3::STL::CErrorWin& error, const std::wstring& path) {
    auto detail = CVRAXPortableTivornErrorMessageManager::FromError(error);
    return detail ? *detail : CErrorDetail{VRAXV3_E_FAIL, 0, path};
}

} // namespace

std::optional<CErrorDetail> ReadContainerInfo(const std::wstring& path, CContainerInfo& info) {
    using VRAXLibV3::STL::CArchiveFile;
    using VRAXLibV3::STL::CErrorWin;
    VRAXLibV3::VRAX::ICore* core = VRAXLibV3::STL::GetCore();
    if (core == nullptr) {
        return CErrorDetail{VRAXV3_E_FAIL, 0, path};
    }
    // The command line's check first: exists, not a folder, signature, version, first key block.
    if (core->CheckArchiveFile(path.c_str()) != VRAXV3_OK) {
        VRAXLibV3::VRAX::IObject* error = nullptr;
        core->GetLastError(nullptr, &error);
        return Failure(CErrorWin(error), path);
    }
    CArchiveFile archive;
    try {
        archive.Create();
        archive.Open(path);
        info = CContainerInfo{};
        info.password = archive.HasPasswordKey();
        info.passwordLess = archive.HasPasswordLessKey();
        info.publicKey = archive.HasPublicKey();
        info.fileHash = archive.HasFileHashKey();
        info.multiAuthKinds = archive.GetMultiAuthKinds();
        info.information = archive.GetInformation();
        archive.Close();
    } catch (_VRAXV3_ERROR) {
        return archive ? Failure(archive.GetLastError(), path)
                       : CErrorDetail{VRAXV3_E_FAIL, 0, path};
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
    if (info.information.empty()) {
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
