#include "app/stl/CArchiveFile.h"

namespace VRAXLibV3::STL {

void CArchiveFile::Create() {
    VRAX::IObject* handle = nullptr;
    Check(Core().CreateArchiveFile(&handle));
    Reset(handle);
}

void CArchiveFile::Open(const std::wstring& path) {
    Check(Core().ArchiveFileOpen(m_handle, path.c_str()));
}

void CArchiveFile::Close() {
    Check(Core().ArchiveFileClose(m_handle));
}

bool CArchiveFile::CheckVersion() {
    return Answer(Core().ArchiveFileCheckVersion(m_handle));
}

bool CArchiveFile::HasPasswordKey() {
    return Answer(Core().ArchiveFileHasPasswordKey(m_handle));
}

bool CArchiveFile::HasPasswordLessKey() {
    return Answer(Core().ArchiveFileHasPasswordLessKey(m_handle));
}

bool CArchiveFile::HasPublicKey() {
    return Answer(Core().ArchiveFileHasPublicKey(m_handle));
}

bool CArchiveFile::HasFileHashKey() {
    return Answer(Core().ArchiveFileHasFileHashKey(m_handle));
}

bool CArchiveFile::HasMultiAuthKey() {
    return Answer(Core().ArchiveFileHasMultiAuthKey(m_handle));
}

std::wstring CArchiveFile::GetInformation() {
    return ReadString([this](wchar_t* buffer, std::uint32_t capacity, std::uint32_t* required) {
        return Core().ArchiveFileGetInformation(m_handle, buffer, capacity, required);
    });
}

std::vector<std::uint32_t> CArchiveFile::GetMultiAuthKinds() {
    std::uint32_t required = 0;
    std::uint32_t status = Core().ArchiveFileGetMultiAuthKinds(m_handle, nullptr, 0, &required);
    if (status == VRAXV3_FALSE) {
        return {};
    }
    std::vector<std::uint32_t> kinds(required);
    if (status == VRAXV3_E_BUFFER_SIZE) {
        status = Core().ArchiveFileGetMultiAuthKinds(m_handle, kinds.data(), required, &required);
    }
    if (!Answer(status)) {
        return {};
    }
    kinds.resize(required);
    return kinds;
}

bool CArchiveFile::UnlockPassword(const wchar_t* password) {
    return Answer(Core().ArchiveFileUnlockPassword(m_handle, password));
}

bool CArchiveFile::UnlockPublicKey(const std::uint8_t* privateKey, std::size_t size) {
    return Answer(
        Core().ArchiveFileUnlockPublicKey(m_handle, privateKey, static_cast<std::uint32_t>(size)));
}

bool CArchiveFile::UnlockFileHash(const std::vector<std::uint8_t>& hash) {
    return Answer(Core().ArchiveFileUnlockFileHash(m_handle, hash.data(),
                                                   static_cast<std::uint32_t>(hash.size())));
}

bool CArchiveFile::UnlockMultiAuth(const CMultiAuthParam& param) {
    return Answer(Core().ArchiveFileUnlockMultiAuth(m_handle, param.Get()));
}

void CMultiAuthParam::Create() {
    VRAX::IObject* handle = nullptr;
    Check(Core().CreateMultiAuthParam(&handle));
    Reset(handle);
}

void CMultiAuthParam::SetKinds(std::uint32_t kinds) {
    Check(Core().MultiAuthParamSetKinds(m_handle, kinds));
}

void CMultiAuthParam::SetPassword(const wchar_t* password) {
    Check(Core().MultiAuthParamSetPassword(m_handle, password));
}

void CMultiAuthParam::SetPrivateKey(const std::uint8_t* data, std::size_t size) {
    Check(Core().MultiAuthParamSetPrivateKey(m_handle, data, static_cast<std::uint32_t>(size)));
}

void CMultiAuthParam::SetFileHash(const std::vector<std::uint8_t>& hash) {
    Check(Core().MultiAuthParamSetFileHash(m_handle, hash.data(),
                                           static_cast<std::uint32_t>(hash.size())));
}

bool CArchiveFile::ClearKey() {
    return Answer(Core().ArchiveFileClearKey(m_handle));
}

} // namespace VRAXLibV3::STL
