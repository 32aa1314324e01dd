#include "app/keys/CKeyFile.h"

#include "app/crypto/CHashCryptoAPISHA256Impl.h"
#include "app/crypto/HashValue.h"
#include "app/crypto/ProgramKeys.h"
#include "app/crypto/SecureUtf16.h"
#include "app/keys/CKeyDeserializerXMLImpl.h"
#include "app/settings/CException.h"

namespace VRAX::IO {

CKeyFile::CKeyFile(std::wstring path, const secure::STL::bytes& userKeyHash)
    : CCryptoFile(std::move(path), 1), m_type(KEYFILE_TYPE_THIS_PC) {
    SetFileKey(userKeyHash);
}

CKeyFile::CKeyFile(std::wstring path, std::uint16_t vendorId, std::uint16_t productId,
                   const std::wstring& serialNumber)
    : CCryptoFile(std::move(path), 1), m_type(KEYFILE_TYPE_USB) {
    secure::STL::bytes key;
    if (!DeriveUSBKey(vendorId, productId, serialNumber, key)) {
        throw CException(KEYFILE_E_KEY);
    }
    SetFileKey(key);
}

bool CKeyFile::DeriveUSBKey(std::uint16_t vendorId, std::uint16_t productId,
                            const std::wstring& serialNumber, secure::STL::bytes& key) {
    secure::STL::bytes identity{
        static_cast<std::uint8_t>(vendorId & 0xFF), static_cast<std::uint8_t>(vendorId >> 8),
        static_cast<std::uint8_t>(productId & 0xFF), static_cast<std::uint8_t>(productId >> 8)};
    secure::STL::bytes serial;
    secure::ToUtf16LE(serialNumber.data(), serialNumber.size(), serial);
    identity.insert(identity.end(), serial.begin(), serial.end());

    utility::CObjectRelease<Crypto::IHash*> hash(Crypto::CHashCryptoAPISHA256Impl::Create());
    return Crypto::GetHashValue(hash.Get(), identity.data(), identity.size(), key) &&
           key.size() == CCrypto::KEY_LENGTH;
}

void CKeyFile::SetFileKey(const secure::STL::bytes& key) {
    if (!SetKey(key.data(), key.size(), ProgramKeys::KEY_FILE_IV, ProgramKeys::IV_LENGTH)) {
        throw CException(KEYFILE_E_KEY);
    }
}

bool CKeyFile::ReadKey(CKey& key) {
    return ReadKeyWith(key, [this](::IO::IDeserializer& deserializer) { Read(deserializer); });
}

bool CKeyFile::ReadKey(CKey& key, secure::STL::bytes content) {
    return ReadKeyWith(key, [&](::IO::IDeserializer& deserializer) {
        ReadContent(std::move(content), deserializer);
    });
}

template <class TRead> bool CKeyFile::ReadKeyWith(CKey& key, TRead&& read) {
    // Read into a fresh certificate so that a rejected document never leaves half a
    // certificate behind for a caller to offer.
    CKey fresh;
    try {
        CKeyDeserializerXMLImpl deserializer(fresh, m_type);
        read(deserializer);
    } catch (...) {
        return false;
    }
    key = fresh;
    return true;
}

} // namespace VRAX::IO
