#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/crypto/SecureAllocator.h"

namespace tivorn::test {

// Builds certificate documents as the full edition writes them, with every element's text
// open to change or removal, so tests can make valid and damaged certificates.
struct CTestCertificate {
    std::optional<std::string> version = "1";
    std::optional<std::string> type = "1";
    std::optional<std::string> time = "133500000000000000";
    std::optional<std::string> publicKey;  // hex text; set from keys by SetKeys
    std::optional<std::string> privateKey; // hex text
    std::optional<std::string> name = "山田 太郎";
    std::optional<std::string> use = "1";
    std::optional<std::string> passcode; // hex text; set by SetPin
    std::optional<std::string> password; // hex text

    CTestCertificate();

    // The two keys, encrypted under the key-pair memory key as the document carries them.
    void SetKeys(const std::vector<std::uint8_t>& publicDer,
                 const std::vector<std::uint8_t>& privateDer);
    // The digest of pin's UTF-16LE characters.
    void SetPin(const std::wstring& pin);

    std::string Document() const;
    // The document as an encrypted certificate file under key and the key-file IV.
    void Write(const std::wstring& path, const secure::STL::bytes& key) const;
};

// Independent SHA-256 (OpenSSL) of bytes.
secure::STL::bytes Sha256(const std::uint8_t* data, std::size_t length);

} // namespace tivorn::test
