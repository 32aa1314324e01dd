#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/crypto/CCrypto.h"
#include "app/crypto/CFile.h"
#include "app/crypto/IDeserializer.h"
#include "app/crypto/ISerializer.h"

namespace VRAX::IO {

// A small document kept on disk as nothing but ciphertext: AES-256-CBC/PKCS#5 over a 4-byte
// random prefix followed by the serialized document. No header, length or checksum.
//
// Failures: opening or reading the file throws ::IO::File::CFileException (cause
// FILEEXCEPTION_NOT_FOUND for a missing file); a file that does not decrypt, decrypts to
// nothing, is too short for the prefix or is larger than MAX_FILE_SIZE throws
// Crypto::CRYPTO_E_FAIL; the (de)serializer's own exceptions pass through unchanged.
class CCryptoFile : public CFile {
public:
    static constexpr std::size_t RANDOM_PREFIX_LENGTH = 4;
    // The documents are a few kilobytes; anything far larger is not one of ours.
    static constexpr std::size_t MAX_FILE_SIZE = 16u << 20;

    // encrypt: 1 = the file is encrypted (every owner passes 1), 0 = plain payload.
    CCryptoFile(std::wstring path, int encrypt);

    // Forwarded to the file's CCrypto: true only for a 32-byte key and a 16-byte IV.
    bool SetKey(const std::uint8_t* key, std::size_t keyLength, const std::uint8_t* iv,
                std::size_t ivLength) {
        return m_crypto.SetKey(key, keyLength, iv, ivLength);
    }
    bool IsEncrypted() const { return m_encrypt == 1; }

    void Read(::IO::IDeserializer& deserializer);
    // The same for the file's bytes read by the caller (who chose how to open it safely).
    void ReadContent(secure::STL::bytes content, ::IO::IDeserializer& deserializer);
    // Replaces the file as a whole: the document goes to a temporary file in the same folder,
    // which is synced and renamed over the path. On any failure the temporary is removed and
    // the previous file, if there was one, stays as it was.
    void Write(::IO::ISerializer& serializer);

private:
    int m_encrypt;
    CCrypto m_crypto;
};

} // namespace VRAX::IO
