#include "library/crypto/endecrypt/CChainModeCBCImp.h"

#include <algorithm>
#include <cstring>

#include "library/crypto/EnDecryptError.h"
#include "library/crypto/endecrypt/CEnDecryptImp.h"

namespace VRAXLibV3 {

std::int32_t CChainModeCBCImp::Encrypt(CEnDecryptImp& cipher, const std::uint8_t* in,
                                       std::uint8_t* out, std::int64_t length) {
    const std::size_t blocks = BlockCount(cipher, length);
    if (blocks == 0) {
        return 0;
    }
    std::uint8_t* chain = Chain(cipher);
    try {
        cipher.EncryptCBC(in, out, blocks, chain);
    } catch (...) {
        RestartChain();
        throw;
    }
    return 0;
}

std::int32_t CChainModeCBCImp::Decrypt(CEnDecryptImp& cipher, const std::uint8_t* in,
                                       std::uint8_t* out, std::int64_t length) {
    const std::size_t blocks = BlockCount(cipher, length);
    if (blocks == 0) {
        return 0;
    }
    std::uint8_t* chain = Chain(cipher);
    try {
        // The cipher keeps a copy of each input block before its output is written, so the
        // in-place case needs no temporary of the full length.
        cipher.DecryptCBC(in, out, blocks, chain);
    } catch (...) {
        RestartChain();
        throw;
    }
    return 0;
}

std::int32_t CChainModeCBCImp::DecryptInParts(CEnDecryptImp& cipher, std::uint8_t* data,
                                              std::int64_t length, IPartRunner& runner) {
    constexpr std::size_t MAX_BLOCK = 16;
    const std::size_t blocks = BlockCount(cipher, length);
    const std::size_t size = cipher.GetBlockSize();
    if (blocks == 0) {
        return 0;
    }
    if (size > MAX_BLOCK) {
        throw ENDECRYPT_E_LENGTH;
    }
    const std::size_t parts = std::min(blocks, MAX_PARTS);
    const std::size_t per = blocks / parts;
    const std::size_t extra = blocks % parts; // the first `extra` ranges take one block more
    auto first = [&](std::size_t part) { return part * per + std::min(part, extra); };

    // Chaining values of every range, and the chain after the last block, before any
    // ciphertext is overwritten.
    std::uint8_t* chain = Chain(cipher);
    std::uint8_t starts[MAX_PARTS][MAX_BLOCK];
    std::memcpy(starts[0], chain, size);
    for (std::size_t part = 1; part < parts; ++part) {
        std::memcpy(starts[part], data + (first(part) - 1) * size, size);
    }
    std::uint8_t next[MAX_BLOCK];
    std::memcpy(next, data + (blocks - 1) * size, size);
    try {
        runner.Run(parts, [&](std::size_t part) {
            std::uint8_t* at = data + first(part) * size;
            cipher.DecryptCBC(at, at, first(part + 1) - first(part), starts[part]);
        });
    } catch (...) {
        RestartChain();
        throw;
    }
    std::memcpy(chain, next, size);
    return 0;
}

} // namespace VRAXLibV3
