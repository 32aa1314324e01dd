#pragma once
#include "library/crypto/endecrypt/CChainModeImp.h"
#include "library/crypto/endecrypt/IPartRunner.h"

namespace VRAXLibV3 {

// Cipher block chaining. The chaining value carries over between calls, so one message may be
// processed in pieces; Reset starts the next message. If a block fails, the chaining value is
// set back to the initial vector before the error propagates.
class CChainModeCBCImp : public CChainModeImp {
public:
    std::int32_t Encrypt(CEnDecryptImp& cipher, const std::uint8_t* in, std::uint8_t* out,
                         std::int64_t length) override;
    std::int32_t Decrypt(CEnDecryptImp& cipher, const std::uint8_t* in, std::uint8_t* out,
                         std::int64_t length) override;
    // The same as Decrypt in place, with the length split into ranges decrypted through
    // runner: each range's chaining value is the ciphertext block before it, kept aside
    // before any range is decrypted. The cipher's block operations must be safe to run
    // concurrently (they only read the key schedule).
    std::int32_t DecryptInParts(CEnDecryptImp& cipher, std::uint8_t* data, std::int64_t length,
                                IPartRunner& runner);

    // Most ranges one call splits into.
    static constexpr std::size_t MAX_PARTS = 16;
};

} // namespace VRAXLibV3
