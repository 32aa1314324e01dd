#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "library/container/format/CFileHeaderData.h"
#include "library/crypto/keyblock/CEncodeInfoData.h"
#include "tests/support/TestBytes.h"

namespace tivorn::test {

// Writes one key block of a test container: its type and its payload (common head, then the
// method bytes that wrap the content key). The container writer keeps a list of these, in
// the order they appear in the index.
class IKeyBlockWriter {
public:
    virtual ~IKeyBlockWriter() = default;
    virtual VRAXLibV3::OVFile::CFileIndexData
    Write(const VRAXLibV3::OVFile::CEncodeInfoData& head,
          const std::vector<std::uint8_t>& contentKey) const = 0;
};

// The common head followed by the method bytes, as a key block payload.
std::vector<std::uint8_t> KeyBlockPayload(const VRAXLibV3::OVFile::CEncodeInfoData& head,
                                          const std::vector<std::uint8_t>& methodBytes);

// Password method (type 16): AES-128-ECB under MD5(password as UTF-16LE) of
// pad16(contentKey || MD5(contentKey)).
class CPasswordKeyBlockWriter : public IKeyBlockWriter {
public:
    explicit CPasswordKeyBlockWriter(std::wstring password) : m_password(std::move(password)) {}
    VRAXLibV3::OVFile::CFileIndexData
    Write(const VRAXLibV3::OVFile::CEncodeInfoData& head,
          const std::vector<std::uint8_t>& contentKey) const override;

private:
    std::wstring m_password;
};

// The decoy password block: the content head and 16 random bytes that never unlock.
class CDecoyPasswordKeyBlockWriter : public IKeyBlockWriter {
public:
    VRAXLibV3::OVFile::CFileIndexData
    Write(const VRAXLibV3::OVFile::CEncodeInfoData& head,
          const std::vector<std::uint8_t>& contentKey) const override;
};

// Any block of any type with a given head and method bytes, for kinds the writer cannot wrap
// yet and for damaged heads. Without a head of its own it copies the content head.
class CRawKeyBlockWriter : public IKeyBlockWriter {
public:
    CRawKeyBlockWriter(std::uint16_t type, std::vector<std::uint8_t> methodBytes)
        : m_type(type), m_methodBytes(std::move(methodBytes)) {}
    CRawKeyBlockWriter(std::uint16_t type, const VRAXLibV3::OVFile::CEncodeInfoData& head,
                       std::vector<std::uint8_t> methodBytes)
        : m_type(type), m_methodBytes(std::move(methodBytes)), m_head(head), m_ownHead(true) {}
    VRAXLibV3::OVFile::CFileIndexData
    Write(const VRAXLibV3::OVFile::CEncodeInfoData& head,
          const std::vector<std::uint8_t>& contentKey) const override;

private:
    std::uint16_t m_type;
    std::vector<std::uint8_t> m_methodBytes;
    VRAXLibV3::OVFile::CEncodeInfoData m_head;
    bool m_ownHead = false;
};

// Password-less method (type 21): AES-128-ECB under the 16-byte unique information U of
// pad16(contentKey || MD5(contentKey)).
class CPasswordLessKeyBlockWriter : public IKeyBlockWriter {
public:
    explicit CPasswordLessKeyBlockWriter(Bytes uniqueInformation)
        : m_uniqueInformation(std::move(uniqueInformation)) {}
    VRAXLibV3::OVFile::CFileIndexData
    Write(const VRAXLibV3::OVFile::CEncodeInfoData& head,
          const std::vector<std::uint8_t>& contentKey) const override;

private:
    Bytes m_uniqueInformation;
};

// Public-key method (type 22): PKCS #1 v1.5 encryption with the recipient's public key
// (RSAPublicKey DER) of contentKey || MD5(contentKey), stored least significant byte first.
class CPublicKeyKeyBlockWriter : public IKeyBlockWriter {
public:
    explicit CPublicKeyKeyBlockWriter(Bytes publicKeyDer) : m_publicKey(std::move(publicKeyDer)) {}
    VRAXLibV3::OVFile::CFileIndexData
    Write(const VRAXLibV3::OVFile::CEncodeInfoData& head,
          const std::vector<std::uint8_t>& contentKey) const override;

private:
    Bytes m_publicKey;
};

// Key-file method (type 23): AES-128-CBC (zero IV) under the first 16 bytes of the key-file
// hash H (zero-filled) of pad16(contentKey || MD5(H || contentKey)).
class CFileHashKeyBlockWriter : public IKeyBlockWriter {
public:
    explicit CFileHashKeyBlockWriter(Bytes hash) : m_hash(std::move(hash)) {}
    VRAXLibV3::OVFile::CFileIndexData
    Write(const VRAXLibV3::OVFile::CEncodeInfoData& head,
          const std::vector<std::uint8_t>& contentKey) const override;

private:
    Bytes m_hash;
};

// The factors and secrets of a multi-authentication block.
struct CMultiAuthSecrets {
    std::uint32_t flags = 0;
    std::wstring password;
    Bytes fileHash;
    Bytes uniqueInformation;
    Bytes publicKeyDer; // the recipient's RSAPublicKey DER
};

// Multi-authentication method (type 24): the flags, then pad16(contentKey || V) wrapped in
// the layers of the set factors from the inside out: password (AES-128-CBC under
// MD5(password)), key file (under H), machine (under U), each with a zero IV, and RSA with
// the recipient's public key outermost. V = MD5(contentKey || flags || first N bytes of the
// UTF-16LE password, N its character count || H || U), each part only for its factor.
class CMultiAuthKeyBlockWriter : public IKeyBlockWriter {
public:
    explicit CMultiAuthKeyBlockWriter(CMultiAuthSecrets secrets) : m_secrets(std::move(secrets)) {}
    VRAXLibV3::OVFile::CFileIndexData
    Write(const VRAXLibV3::OVFile::CEncodeInfoData& head,
          const std::vector<std::uint8_t>& contentKey) const override;

private:
    CMultiAuthSecrets m_secrets;
};

// Helpers of the writers above, over OpenSSL, independent of the library's own ciphers.
// AES-128 encryption in place without padding: mode 1 ECB, mode 2 CBC from a zero IV, with
// the first 16 bytes of key (zero-filled).
void Aes128Encrypt(std::uint32_t mode, const Bytes& key, Bytes& data);
// PKCS #1 v1.5 encryption with an RSAPublicKey DER, reversed into the containers' byte order.
Bytes RsaEncrypt(const Bytes& publicKeyDer, const Bytes& plain);
// data zero-padded to a multiple of 16 bytes.
Bytes Pad16(Bytes data);

// A multi-authentication block (type 24) carrying the given factor flags; its wrapped key is
// filler until the writer learns the layered method.
std::vector<std::uint8_t> MultiAuthMethodBytes(std::uint32_t flags);

} // namespace tivorn::test
