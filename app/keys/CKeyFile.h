#pragma once
#include <cstdint>
#include <string>

#include "app/crypto/CCryptoFile.h"
#include "app/crypto/SecureAllocator.h"
#include "app/keys/CKey.h"

namespace VRAX::IO {

// An identity-certificate file: an encrypted certificate document whose AES-256 key is bound
// to where the file lives, so a copy elsewhere cannot be decrypted.
class CKeyFile : public CCryptoFile {
public:
    enum : std::int32_t {
        KEYFILE_TYPE_THIS_PC = 1, // key = the user key hash of this PC
        KEYFILE_TYPE_USB = 2,     // key = SHA-256 of the USB memory's identity
    };

    // Type 1. Throws VRAX::CException KEYFILE_E_KEY unless the key is 32 bytes.
    CKeyFile(std::wstring path, const secure::STL::bytes& userKeyHash);
    // Type 2, keyed with the USB memory's vendor ID, product ID and serial number. Throws
    // VRAX::CException KEYFILE_E_KEY when the digest cannot be made.
    CKeyFile(std::wstring path, std::uint16_t vendorId, std::uint16_t productId,
             const std::wstring& serialNumber);

    // SHA-256 over vendor ID and product ID (2 bytes each, little-endian) and the serial
    // number's UTF-16LE code units; false when hashing fails.
    static bool DeriveUSBKey(std::uint16_t vendorId, std::uint16_t productId,
                             const std::wstring& serialNumber, secure::STL::bytes& key);

    // Reads and validates the certificate. On success key holds it; on any failure (missing
    // file, decryption, XML, validation) the answer is false and key is left unchanged.
    bool ReadKey(CKey& key);
    // The same from the file's bytes, read by the caller.
    bool ReadKey(CKey& key, secure::STL::bytes content);

private:
    template <class TRead> bool ReadKeyWith(CKey& key, TRead&& read);
    void SetFileKey(const secure::STL::bytes& key);

    std::int32_t m_type;
};

} // namespace VRAX::IO
