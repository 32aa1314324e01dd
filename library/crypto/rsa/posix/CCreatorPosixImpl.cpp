#include "library/crypto/rsa/posix/CCreatorPosixImpl.h"

#include "library/crypto/rsa/posix/CEnDecryptorPosixImpl.h"
#include "library/crypto/rsa/posix/CKeyGeneratorPosixImpl.h"
#include "library/utility/CreateObject.h"

namespace VRAXLibV3::EnDecrypt::Rsa {

IKeyGenerator* CCreatorPosixImpl::CreateKeyGenerator() {
    return utility::CreateObject<CKeyGeneratorPosixImpl>();
}

IEnDecryptor* CCreatorPosixImpl::CreateEnDecryptor() {
    return utility::CreateObject<CEnDecryptorPosixImpl>();
}

} // namespace VRAXLibV3::EnDecrypt::Rsa
