#include "library/crypto/keyblock/CMultiAuthParam.h"

#include <bit>

#include "library/crypto/keyblock/MultiAuthFlag.h"
#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::OVFile {

namespace {

void Wipe(std::wstring& text) {
    utility::SecureWipe(text.data(), text.capacity() * sizeof(wchar_t));
    text.clear();
}

// Replaces a secret; the copy is built at its final size so no reallocation leaves a trace.
void Replace(std::vector<std::uint8_t>& secret, const std::uint8_t* data, std::size_t size) {
    utility::SecureWipe(secret);
    secret.shrink_to_fit();
    if (size != 0) {
        secret.assign(data, data + size);
    }
}

} // namespace

CMultiAuthParam::~CMultiAuthParam() {
    ClearPassword();
    ClearUniqueInformation();
    ClearPrivateKey();
    ClearFileHash();
}

void CMultiAuthParam::SetFlags(std::uint32_t flags) {
    m_flags.Set(flags & MULTIAUTH_MASK);
}

void CMultiAuthParam::SetPassword(const wchar_t* password) {
    Wipe(m_password);
    m_password.shrink_to_fit();
    if (password != nullptr) {
        m_password.assign(password);
    }
}

void CMultiAuthParam::SetUniqueInformation(const std::uint8_t* data, std::size_t size) {
    Replace(m_uniqueInformation, data, size);
}

void CMultiAuthParam::SetPrivateKey(const std::uint8_t* data, std::size_t size) {
    Replace(m_privateKey, data, size);
}

void CMultiAuthParam::SetFileHash(const std::uint8_t* data, std::size_t size) {
    Replace(m_fileHash, data, size);
}

void CMultiAuthParam::ClearPassword() {
    Wipe(m_password);
}
void CMultiAuthParam::ClearUniqueInformation() {
    utility::SecureWipe(m_uniqueInformation);
}
void CMultiAuthParam::ClearPrivateKey() {
    utility::SecureWipe(m_privateKey);
}
void CMultiAuthParam::ClearFileHash() {
    utility::SecureWipe(m_fileHash);
}

bool CMultiAuthParam::IsComplete() const {
    const std::uint32_t flags = m_flags.Get();
    if (std::popcount(flags) < 2) {
        return false;
    }
    return !(m_flags.IsSet(MULTIAUTH_PASSWORD) && m_password.empty()) &&
           !(m_flags.IsSet(MULTIAUTH_KEYFILE) && m_fileHash.empty()) &&
           !(m_flags.IsSet(MULTIAUTH_PASSWORDLESS) && m_uniqueInformation.empty()) &&
           !(m_flags.IsSet(MULTIAUTH_PUBLICKEY) && m_privateKey.empty());
}

} // namespace VRAXLibV3::OVFile
