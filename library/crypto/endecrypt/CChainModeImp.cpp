#include "library/crypto/endecrypt/CChainModeImp.h"

#include "library/crypto/EnDecryptError.h"
#include "library/crypto/endecrypt/CEnDecryptImp.h"
#include "library/utility/SecureWipe.h"

#include <cstring>

namespace VRAXLibV3 {

CChainModeImp::~CChainModeImp() {
    Free();
}

void CChainModeImp::Free() {
    utility::SecureWipe(m_iv.get(), m_size);
    utility::SecureWipe(m_chain.get(), m_size);
    m_iv.reset();
    m_chain.reset();
    m_size = 0;
}

void CChainModeImp::SetIV(const CEnDecryptImp& cipher, const std::uint8_t* iv,
                          std::uint32_t ivLength) {
    const std::uint32_t size = cipher.GetBlockSize();
    if (ivLength > size) {
        throw ENDECRYPT_E_IV_LENGTH;
    }
    Free();
    m_iv.reset(new std::uint8_t[size]());
    m_chain.reset(new std::uint8_t[size]);
    m_size = size;
    if (iv != nullptr && ivLength != 0) {
        std::memcpy(m_iv.get(), iv, ivLength);
    }
    std::memcpy(m_chain.get(), m_iv.get(), size);
}

void CChainModeImp::Reset(const CEnDecryptImp& cipher) {
    Chain(cipher);
    RestartChain();
}

void CChainModeImp::RestartChain() {
    if (m_size != 0) {
        std::memcpy(m_chain.get(), m_iv.get(), m_size);
    }
}

std::uint8_t* CChainModeImp::Chain(const CEnDecryptImp& cipher) {
    if (m_size == 0) {
        SetIV(cipher, nullptr, 0);
    } else if (m_size != cipher.GetBlockSize()) {
        // The vector was made for a cipher with another block size.
        throw ENDECRYPT_E_LENGTH;
    }
    return m_chain.get();
}

std::size_t CChainModeImp::BlockCount(const CEnDecryptImp& cipher, std::int64_t length) {
    const std::uint32_t size = cipher.GetBlockSize();
    if (length <= 0) {
        return 0;
    }
    if (size == 0 || static_cast<std::uint64_t>(length) % size != 0) {
        throw ENDECRYPT_E_LENGTH;
    }
    return static_cast<std::size_t>(static_cast<std::uint64_t>(length) / size);
}

} // namespace VRAXLibV3
