#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/stl/CError.h"

namespace VRAXLibV3::STL {

// The secrets of one multi-authentication attempt, held by the library.
class CMultiAuthParam : public CHandle, public CObjectHaveLastErrorImpl {
public:
    void Create();
    void SetKinds(std::uint32_t kinds);
    void SetPassword(const wchar_t* password);
    void SetPrivateKey(const std::uint8_t* data, std::size_t size);
    void SetFileHash(const std::vector<std::uint8_t>& hash);

protected:
    VRAX::IObject* LastErrorHandle() const override { return m_handle; }
};

// An archive file of the library. Failing calls throw the status as a bare _VRAXV3_ERROR;
// yes/no questions answer false for a no.
class CArchiveFile : public CHandle, public CObjectHaveLastErrorImpl {
public:
    CArchiveFile() = default;
    // Makes a new archive file handle.
    void Create();

    void Open(const std::wstring& path);
    void Close();
    bool CheckVersion();
    bool HasPasswordKey();
    bool HasPasswordLessKey();
    bool HasPublicKey();
    bool HasFileHashKey();
    bool HasMultiAuthKey();
    std::wstring GetInformation();
    // Empty when the container has no multi-authentication block.
    std::vector<std::uint32_t> GetMultiAuthKinds();
    bool ClearKey();

    // Unlock attempts answer false for a wrong secret (or no key block of the kind).
    bool UnlockPassword(const wchar_t* password);
    bool UnlockPublicKey(const std::uint8_t* privateKey, std::size_t size);
    bool UnlockFileHash(const std::vector<std::uint8_t>& hash);
    bool UnlockMultiAuth(const CMultiAuthParam& param);

protected:
    VRAX::IObject* LastErrorHandle() const override { return m_handle; }
};

} // namespace VRAXLibV3::STL
