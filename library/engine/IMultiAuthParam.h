#pragma once
#include <cstddef>
#include <cstdint>

#include "library/crypto/keyblock/CMultiAuthParam.h"
#include "library/interface/IObjectHaveLastError.h"

namespace VRAXLibV3::VRAX {

// The secrets of a multi-authentication unlock as the application fills them. Setters throw
// VRAXV3_E_INVALID_ARG for a null pointer (a byte array may be null only with size 0).
class IMultiAuthParam : public IObjectHaveLastError {
public:
    static constexpr const char* NAME = "\"{64A48D0B-CD42-4089-B1E4-36C20CE0C321}\"";

    // Keeps only the factor bits 1, 2, 4 and 8.
    virtual void SetKinds(std::uint32_t kinds) = 0;
    virtual void SetPassword(const wchar_t* password) = 0;
    virtual void SetUniqueInformation(const std::uint8_t* data, std::size_t size) = 0;
    // The recipient's private key as PKCS #8 DER.
    virtual void SetPrivateKey(const std::uint8_t* data, std::size_t size) = 0;
    virtual void SetFileHash(const std::uint8_t* data, std::size_t size) = 0;
    virtual void ClearKinds() = 0;
    virtual void ClearPassword() = 0;
    virtual void ClearUniqueInformation() = 0;
    virtual void ClearPrivateKey() = 0;
    virtual void ClearFileHash() = 0;

    // For the archive file's unlock.
    virtual const OVFile::CMultiAuthParam& GetParam() const = 0;
};

class IMultiAuthParamCreator : public utility::IObject {
public:
    virtual IMultiAuthParam* CreateMultiAuthParam() = 0;
};

} // namespace VRAXLibV3::VRAX
