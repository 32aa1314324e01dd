#pragma once
#include <cstddef>
#include <cstdint>

namespace VRAXLibV3 {

// Base of the block ciphers. Block operations take exactly one block; in and out may be the
// same buffer. Failures throw a bare _tagENDECRYPTERROR value.
class CEnDecryptImp {
public:
    explicit CEnDecryptImp(std::uint32_t blockSize) : m_blockSize(blockSize) {}
    virtual ~CEnDecryptImp() = default;
    CEnDecryptImp(const CEnDecryptImp&) = delete;
    CEnDecryptImp& operator=(const CEnDecryptImp&) = delete;

    virtual std::int32_t SetKey(const std::uint8_t* key, std::uint32_t keyLength,
                                std::uint32_t blockSize) = 0;
    virtual std::int32_t EncryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;
    virtual std::int32_t DecryptBlock(const std::uint8_t* in, std::uint8_t* out) = 0;

    // Multi-block CBC kernels used by the CBC chain mode. `chain` is the running chaining value
    // (one block) and is updated in place. `in` and `out` are the same buffer or disjoint.
    // The defaults go block by block; ciphers override them with faster loops.
    virtual void EncryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                            std::uint8_t* chain);
    virtual void DecryptCBC(const std::uint8_t* in, std::uint8_t* out, std::size_t blocks,
                            std::uint8_t* chain);

    std::uint32_t GetBlockSize() const { return m_blockSize; }

protected:
    void StoreLengths(std::uint32_t keyLength, std::uint32_t blockSize) {
        m_keyLength = keyLength;
        m_blockSize = blockSize;
    }

private:
    std::uint32_t m_blockSize;
    std::uint32_t m_keyLength = 0;
};

} // namespace VRAXLibV3
