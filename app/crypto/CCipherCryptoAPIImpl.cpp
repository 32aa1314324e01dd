/*
 * Runs a block cipher through OpenSSL EVP in the manner of a platform cipher service. Initialize
 * sets the provider, operation, key, chain mode and padding in that order; the key comes before
 * the chain mode because the IV check needs the block length. Any failure resets everything.
 * Update and Final both go through Transform, which works in place in the output buffer and starts
 * the EVP context lazily at a message's first step. Transform adds and strips padding itself,
 * since EVP padding is kept off. Subclasses supply the context, the key check and the algorithm.
 */
#include "app/crypto/CCipherCryptoAPIImpl.h"

#include <openssl/evp.h>

#include <climits>
#include <cstring>

namespace Crypto {

CCipherCryptoAPIImpl::~CCipherCryptoAPIImpl() {
    ReleaseProvider();
    DestroyKey();
    m_operation = 0;
}

void CCipherCryptoAPIImpl::Initialize(const CipherParameter& parameter) {
    Reset();
    try {
        AcquireProvider();
        SetOperation(parameter);
        ImportKey(parameter);
        SetChainMode(parameter);
        SetPadding(parameter);
    } catch (...) {
        // No half-set cipher is left behind; the original exception goes on.
        Reset();
        throw;
    }
}

void CCipherCryptoAPIImpl::Update(const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                                  std::uint32_t* outLength) {
    Transform(in, inLength, out, outLength, false);
}

void CCipherCryptoAPIImpl::Final(const std::uint8_t* in, std::uint32_t inLength, std::uint8_t* out,
                                 std::uint32_t* outLength) {
    Transform(in, inLength, out, outLength, true);
}

int CCipherCryptoAPIImpl::GetBlockLength() const {
    // -1 until a key is imported.
    return m_hasKey ? static_cast<int>(m_blockLength) : -1;
}

void CCipherCryptoAPIImpl::SetOperation(const CipherParameter& parameter) {
    if (parameter.operation != CIPHER_OPERATION_ENCRYPT &&
        parameter.operation != CIPHER_OPERATION_DECRYPT) {
        ThrowCryptoError();
    }
    m_operation = parameter.operation;
}

void CCipherCryptoAPIImpl::SetChainMode(const CipherParameter& parameter) {
    if (parameter.chainMode != CIPHER_MODE_ECB && parameter.chainMode != CIPHER_MODE_CBC) {
        ThrowCryptoError();
    }
    if (!m_hasKey) {
        ThrowCryptoError();
    }
    m_chainMode = parameter.chainMode;
    // Without an IV, the zero IV from StoreKey stays; a given IV must be exactly one block, 16
    // bytes for AES.
    if (parameter.iv != nullptr && parameter.ivLength != 0) {
        if (static_cast<int>(parameter.ivLength) != GetBlockLength()) {
            ThrowCryptoError();
        }
        m_iv.assign(parameter.iv, parameter.iv + parameter.ivLength);
    }
    // The new mode takes effect when the next message begins.
    m_inMessage = false;
}

void CCipherCryptoAPIImpl::SetPadding(const CipherParameter& parameter) {
    if (parameter.padding == CIPHER_PADDING_NONE) {
        m_padding = false;
    } else if (parameter.padding == CIPHER_PADDING_PKCS5) {
        m_padding = true;
    } else {
        ThrowCryptoError();
    }
}

void CCipherCryptoAPIImpl::ReleaseProvider() {
    if (m_context != nullptr) {
        EVP_CIPHER_CTX_free(m_context); // also wipes the expanded key
        m_context = nullptr;
    }
    m_inMessage = false;
}

void CCipherCryptoAPIImpl::DestroyKey() {
    // Swapping with empty vectors gives the storage back instead of only shrinking the size.
    secure::STL::bytes().swap(m_key);
    secure::STL::bytes().swap(m_iv);
    m_hasKey = false;
    m_inMessage = false;
    m_chainMode = 0;
    m_blockLength = 0;
}

void CCipherCryptoAPIImpl::Reset() {
    ReleaseProvider();
    DestroyKey();
    m_operation = 0;
    m_padding = false;
}

void CCipherCryptoAPIImpl::StoreKey(const std::uint8_t* key, std::uint32_t keyLength,
                                    std::uint32_t blockLength) {
    DestroyKey();
    m_key.assign(key, key + keyLength);
    m_iv.assign(blockLength, 0); // the service's default IV is all zeros
    m_blockLength = blockLength;
    // CBC until SetChainMode chooses a mode.
    m_chainMode = CIPHER_MODE_CBC;
    m_hasKey = true;
}

// The chain starts from the IV at the first step of a message and continues until a final
// step (with padding on) ends it, as the platform service does.
void CCipherCryptoAPIImpl::BeginMessage() {
    const EVP_CIPHER* algorithm = SelectAlgorithm(m_chainMode);
    if (algorithm == nullptr) {
        ThrowCryptoError();
    }
    const int encrypt = m_operation == CIPHER_OPERATION_ENCRYPT ? 1 : 0;
    // ECB takes no IV.
    const unsigned char* iv = m_chainMode == CIPHER_MODE_CBC ? m_iv.data() : nullptr;
    if (EVP_CipherInit_ex2(m_context, algorithm, m_key.data(), iv, encrypt, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(m_context, 0) != 1) {
        ThrowCryptoError();
    }
    m_inMessage = true;
}

std::uint32_t CCipherCryptoAPIImpl::AddPadding(std::uint8_t* buffer, std::uint32_t length,
                                               std::uint32_t capacity) const {
    // Always 1 to a full block: 20 bytes with 16-byte blocks get 12 bytes of value 12, and 32
    // bytes get a whole block of 16.
    const std::uint32_t pad = m_blockLength - length % m_blockLength;
    // The room left is taken as capacity - length only after capacity >= length is known, so it
    // cannot wrap.
    if (capacity < length || capacity - length < pad) {
        ThrowCryptoError();
    }
    std::memset(buffer + length, static_cast<int>(pad), pad);
    return length + pad;
}

// Checks the whole last block without branching on its content, so a caller that reports
// only "bad padding" reveals nothing about where it was bad.
std::uint32_t CCipherCryptoAPIImpl::StripPadding(const std::uint8_t* buffer,
                                                 std::uint32_t length) const {
    if (length == 0 || length % m_blockLength != 0) {
        ThrowCryptoError();
    }
    const std::uint32_t pad = buffer[length - 1];
    std::uint32_t bad =
        static_cast<std::uint32_t>(pad == 0) | static_cast<std::uint32_t>(pad > m_blockLength);
    for (std::uint32_t i = 0; i < m_blockLength; ++i) {
        // With block 16 and pad 3, the last 3 bytes must hold 3; the other 13 are read but not
        // counted.
        const std::uint32_t inPad = static_cast<std::uint32_t>(i < pad);
        bad |= inPad & static_cast<std::uint32_t>(buffer[length - 1 - i] != pad);
    }
    if (bad != 0) {
        ThrowCryptoError();
    }
    return length - pad;
}

void CCipherCryptoAPIImpl::Transform(const std::uint8_t* in, std::uint32_t inLength,
                                     std::uint8_t* out, std::uint32_t* outLength, bool final) {
    if (m_operation == 0 || m_context == nullptr || !m_hasKey || outLength == nullptr ||
        (inLength != 0 && (in == nullptr || out == nullptr))) {
        ThrowCryptoError();
    }
    // *outLength is the buffer's size going in and the result's length coming out.
    const std::uint32_t capacity = *outLength;
    // EVP takes int lengths, so capacities above INT_MAX are refused.
    if (inLength > capacity || capacity > static_cast<std::uint32_t>(INT_MAX)) {
        ThrowCryptoError();
    }
    // The input is copied into out and transformed there; memmove allows the two to overlap.
    if (in != out && inLength != 0) {
        std::memmove(out, in, inLength);
    }
    // Without padding the message never ends: the chain runs on across calls.
    const bool endMessage = m_padding && final;
    try {
        if (!m_inMessage) {
            BeginMessage();
        }
        std::uint32_t length = inLength;
        // Encrypting the last step pads, so out needs room for up to one more block.
        if (m_operation == CIPHER_OPERATION_ENCRYPT && endMessage) {
            if (out == nullptr) {
                ThrowCryptoError();
            }
            length = AddPadding(out, inLength, capacity);
        }
        // Every step must be whole blocks; a final decrypt of nothing has no padding to read.
        if (length % m_blockLength != 0 ||
            (m_operation == CIPHER_OPERATION_DECRYPT && endMessage && length == 0)) {
            ThrowCryptoError();
        }
        int produced = 0;
        // With EVP padding off and whole blocks, EVP must return exactly as many bytes as it took.
        if (length != 0 &&
            (EVP_CipherUpdate(m_context, out, &produced, out, static_cast<int>(length)) != 1 ||
             static_cast<std::uint32_t>(produced) != length)) {
            ThrowCryptoError();
        }
        if (m_operation == CIPHER_OPERATION_DECRYPT && endMessage) {
            length = StripPadding(out, length);
        }
        if (endMessage) {
            m_inMessage = false;
        }
        *outLength = length;
    } catch (...) {
        // Any failure ends the message, so the next call starts the chain again from the IV.
        m_inMessage = false;
        throw;
    }
}

} // namespace Crypto
