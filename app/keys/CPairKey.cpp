#include "app/keys/CPairKey.h"

#include "app/crypto/ProgramKeys.h"
#include "library/utility/SecureWipe.h"

namespace VRAX {

CPairKey::CPairKey() {
    for (secure::CByteEncryptBuffer* buffer : {&m_publicKey, &m_privateKey}) {
        buffer->SetKey(ProgramKeys::PAIR_KEY_MEMORY_KEY, ProgramKeys::KEY_LENGTH);
        buffer->SetIV(ProgramKeys::PAIR_KEY_MEMORY_IV, ProgramKeys::IV_LENGTH);
    }
}

bool CPairKey::UsePrivateKey(const TPrivateKeyOperation& operation) const {
    std::vector<std::uint8_t> der;
    {
        secure::STL::bytes plain; // wiped when it goes
        m_privateKey.Get(plain);
        der.assign(plain.begin(), plain.end());
    }
    const VRAXLibV3::utility::TWipeOnExit wipe(der);
    return operation(der);
}

} // namespace VRAX
