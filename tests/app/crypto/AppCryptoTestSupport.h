/*
 * Shared helpers for the crypto tests: an OpenSSL-based AES-CBC reference to compare output
 * against, a deterministic byte pattern for keys, IVs and data, and a temporary folder that is
 * removed with its contents when the object is destroyed.
 */
#pragma once
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace appcrypto::test {

using Bytes = std::vector<std::uint8_t>;

// Independent reference: one EVP message of AES-CBC (key length picks 128/192/256) with
// OpenSSL's own padding. Returns false when EVP refuses (bad padding on decryption).
inline bool ReferenceCBC(bool encrypt, const Bytes& key, const Bytes& iv, const Bytes& in,
                         Bytes& out) {
    // Any key length other than 16 or 24 bytes selects AES-256.
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_cbc()
                               : key.size() == 24 ? EVP_aes_192_cbc()
                                                  : EVP_aes_256_cbc();
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Padding adds at most one 16-byte block, so in.size() + 16 leaves enough room; the resize
    // below keeps only the bytes produced.
    out.assign(in.size() + 16, 0);
    int n1 = 0;
    int n2 = 0;
    const bool ok =
        EVP_CipherInit_ex2(ctx, cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) == 1 &&
        EVP_CipherUpdate(ctx, out.data(), &n1, in.data(), static_cast<int>(in.size())) == 1 &&
        EVP_CipherFinal_ex(ctx, out.data() + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    out.resize(ok ? static_cast<std::size_t>(n1 + n2) : 0);
    return ok;
}

inline Bytes Pattern(std::size_t length, std::uint8_t seed = 1) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        // Bytes advance by 7 modulo 256, so Pattern(3, 1) is {1, 8, 15}; because 7 is odd, any 256
        // consecutive bytes are all different.
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    return bytes;
}

// A fresh folder per test, removed afterwards.
class CTemporaryFolder {
public:
    CTemporaryFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tivorn-appcrypto-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        EXPECT_NE(made, nullptr);
        // mkdtemp fills in the XXXXXX in place, so pattern now names the folder it made.
        m_path = pattern;
    }
    ~CTemporaryFolder() {
        std::error_code ignored;
        // Owner permissions are restored first so that a folder left read-only can still be
        // emptied; errors go into ignored rather than being thrown.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }
    std::wstring File(const std::string& name) const { return (m_path / name).wstring(); }
    std::vector<std::string> List() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path m_path;
};

} // namespace appcrypto::test
