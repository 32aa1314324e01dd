#include "library/crypto/keyblock/CEncodeInfoDataDigest.h"

#include "library/crypto/hash/CFactory.h"
#include "library/utility/CException.h"
#include "library/utility/SecureWipe.h"

namespace VRAXLibV3::OVFile {

CEncodeInfoDataDigest::CEncodeInfoDataDigest() {
    m_hash.Reset(Hash::CFactory::NewMD5());
    if (!m_hash->Init()) {
        VRAX::ThrowException(VRAXV3_E_FAIL);
    }
}

// Restarting the hash drops the state that held the secret pieces.
CEncodeInfoDataDigest::~CEncodeInfoDataDigest() {
    m_hash->Init();
}

void CEncodeInfoDataDigest::Add(const void* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    // Pieces are key material of bounded size; a piece beyond 32 bits cannot occur.
    if (!m_hash->Update(data, static_cast<std::uint32_t>(size))) {
        VRAX::ThrowException(VRAXV3_E_FAIL);
    }
}

void CEncodeInfoDataDigest::AddU32(std::uint32_t value) {
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
        static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    Add(bytes, sizeof(bytes));
}

void CEncodeInfoDataDigest::Finish(std::uint8_t* out) {
    if (!m_hash->Final() || !m_hash->GetHash(out, SIZE)) {
        VRAX::ThrowException(VRAXV3_E_FAIL);
    }
}

void CEncodeInfoDataDigest::Of(const void* data, std::size_t size, std::uint8_t* out) {
    CEncodeInfoDataDigest digest;
    digest.Add(data, size);
    digest.Finish(out);
}

bool CEncodeInfoDataDigest::Equal(const std::uint8_t* a, const std::uint8_t* b) {
    return utility::EqualConstantTime(a, b, SIZE);
}

} // namespace VRAXLibV3::OVFile
