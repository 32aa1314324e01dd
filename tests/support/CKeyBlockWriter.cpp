#include "tests/support/CKeyBlockWriter.h"

#include <algorithm>
#include <cstring>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <stdexcept>
#include <string>

#include "library/container/format/OVFileBlockType.h"
#include "library/crypto/endecrypt/CEnDecrypt.h"
#include "tests/support/TestBytes.h"

using namespace VRAXLibV3;

namespace tivorn::test {

Bytes KeyBlockPayload(const OVFile::CEncodeInfoData& head, const Bytes& methodBytes) {
    Bytes out;
    PutU32(out, head.keyLength);
    PutU32(out, head.blockSize);
    PutU32(out, head.algorithm);
    PutU32(out, head.mode);
    Append(out, methodBytes);
    return out;
}

OVFile::CFileIndexData CPasswordKeyBlockWriter::Write(const OVFile::CEncodeInfoData& head,
                                                      const Bytes& contentKey) const {
    const Bytes kp = Md5(Utf16(m_password));
    Bytes plain = contentKey;
    Append(plain, Md5(contentKey));
    plain.resize(RoundUp(plain.size(), 16), 0);
    CEnDecrypt cipher;
    CEnDecrypt::Create(ENDECRYPT_ALG_AES, ENDECRYPT_MODE_ECB, cipher);
    cipher.SetKey(kp.data(), 16, 16);
    cipher.SetIV(nullptr, 0);
    cipher.Encrypt(plain.data(), plain.data(), static_cast<std::int64_t>(plain.size()));
    return {OVFile::OVFILE_BLOCK_PASSWORD_KEY, KeyBlockPayload(head, plain)};
}

OVFile::CFileIndexData CDecoyPasswordKeyBlockWriter::Write(const OVFile::CEncodeInfoData& head,
                                                           const Bytes&) const {
    Bytes noise(16);
    if (RAND_bytes(noise.data(), static_cast<int>(noise.size())) != 1) {
        throw std::runtime_error("no random bytes");
    }
    return {OVFile::OVFILE_BLOCK_PASSWORD_KEY, KeyBlockPayload(head, noise)};
}

OVFile::CFileIndexData CRawKeyBlockWriter::Write(const OVFile::CEncodeInfoData& head,
                                                 const Bytes&) const {
    return {m_type, KeyBlockPayload(m_ownHead ? m_head : head, m_methodBytes)};
}

Bytes MultiAuthMethodBytes(std::uint32_t flags) {
    Bytes out;
    PutU32(out, flags);
    out.resize(out.size() + 48, 0xA5);
    return out;
}

} // namespace tivorn::test

namespace tivorn::test {

namespace {

std::runtime_error OpenSslError(const char* what) {
    return std::runtime_error(std::string("OpenSSL: ") + what);
}

} // namespace

Bytes Pad16(Bytes data) {
    data.resize(RoundUp(data.size(), 16), 0);
    return data;
}

void Aes128Encrypt(std::uint32_t mode, const Bytes& key, Bytes& data) {
    std::uint8_t k[16] = {};
    std::memcpy(k, key.data(), std::min<std::size_t>(key.size(), 16));
    const std::uint8_t iv[16] = {};
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const EVP_CIPHER* cipher = mode == ENDECRYPT_MODE_ECB ? EVP_aes_128_ecb() : EVP_aes_128_cbc();
    int n = 0;
    const bool ok =
        ctx != nullptr && EVP_EncryptInit_ex(ctx, cipher, nullptr, k, iv) == 1 &&
        EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 &&
        EVP_EncryptUpdate(ctx, data.data(), &n, data.data(), static_cast<int>(data.size())) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        throw OpenSslError("AES");
    }
}

Bytes RsaEncrypt(const Bytes& publicKeyDer, const Bytes& plain) {
    const unsigned char* p = publicKeyDer.data();
    EVP_PKEY* key =
        d2i_PublicKey(EVP_PKEY_RSA, nullptr, &p, static_cast<long>(publicKeyDer.size()));
    if (key == nullptr) {
        throw OpenSslError("public key");
    }
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key, nullptr);
    std::size_t size = 0;
    bool ok = ctx != nullptr && EVP_PKEY_encrypt_init(ctx) == 1 &&
              EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
              EVP_PKEY_encrypt(ctx, nullptr, &size, plain.data(), plain.size()) == 1;
    Bytes out(size);
    ok = ok && EVP_PKEY_encrypt(ctx, out.data(), &size, plain.data(), plain.size()) == 1;
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(key);
    if (!ok) {
        throw OpenSslError("RSA");
    }
    out.resize(size);
    std::reverse(out.begin(), out.end());
    return out;
}

OVFile::CFileIndexData CPasswordLessKeyBlockWriter::Write(const OVFile::CEncodeInfoData& head,
                                                          const Bytes& contentKey) const {
    Bytes plain = contentKey;
    Append(plain, Md5(contentKey));
    plain = Pad16(std::move(plain));
    Aes128Encrypt(ENDECRYPT_MODE_ECB, m_uniqueInformation, plain);
    return {OVFile::OVFILE_BLOCK_PASSWORDLESS_KEY, KeyBlockPayload(head, plain)};
}

OVFile::CFileIndexData CPublicKeyKeyBlockWriter::Write(const OVFile::CEncodeInfoData& head,
                                                       const Bytes& contentKey) const {
    Bytes plain = contentKey;
    Append(plain, Md5(contentKey));
    return {OVFile::OVFILE_BLOCK_PUBLIC_KEY, KeyBlockPayload(head, RsaEncrypt(m_publicKey, plain))};
}

OVFile::CFileIndexData CFileHashKeyBlockWriter::Write(const OVFile::CEncodeInfoData& head,
                                                      const Bytes& contentKey) const {
    Bytes digestInput = m_hash;
    Append(digestInput, contentKey);
    Bytes plain = contentKey;
    Append(plain, Md5(digestInput));
    plain = Pad16(std::move(plain));
    Aes128Encrypt(ENDECRYPT_MODE_CBC, m_hash, plain);
    return {OVFile::OVFILE_BLOCK_FILE_HASH_KEY, KeyBlockPayload(head, plain)};
}

OVFile::CFileIndexData CMultiAuthKeyBlockWriter::Write(const OVFile::CEncodeInfoData& head,
                                                       const Bytes& contentKey) const {
    const CMultiAuthSecrets& s = m_secrets;
    const Bytes password = Utf16(s.password);
    Bytes v = contentKey;
    PutU32(v, s.flags);
    if (s.flags & 1) {
        v.insert(v.end(), password.begin(), password.begin() + password.size() / 2);
    }
    if (s.flags & 2) {
        Append(v, s.fileHash);
    }
    if (s.flags & 4) {
        Append(v, s.uniqueInformation);
    }
    Bytes e = contentKey;
    Append(e, Md5(v));
    e = Pad16(std::move(e));
    if (s.flags & 1) {
        Aes128Encrypt(ENDECRYPT_MODE_CBC, Md5(password), e);
    }
    if (s.flags & 2) {
        Aes128Encrypt(ENDECRYPT_MODE_CBC, s.fileHash, e);
    }
    if (s.flags & 4) {
        Aes128Encrypt(ENDECRYPT_MODE_CBC, s.uniqueInformation, e);
    }
    if (s.flags & 8) {
        e = RsaEncrypt(s.publicKeyDer, e);
    }
    Bytes method;
    PutU32(method, s.flags);
    Append(method, e);
    return {OVFile::OVFILE_BLOCK_MULTI_AUTH_KEY, KeyBlockPayload(head, method)};
}

} // namespace tivorn::test
