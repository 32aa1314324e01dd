#include "app/keys/CManagerImpl.h"

#include "app/crypto/CHashCryptoAPISHA256Impl.h"
#include "app/crypto/HashValue.h"
#include "library/utility/CreateObject.h"

namespace VRAX::UserKey {

CManagerImpl* CManagerImpl::Create(IIDRegister* idRegister) {
    return utility::CreateObject<CManagerImpl>(idRegister);
}

CManagerImpl::CManagerImpl(IIDRegister* idRegister) {
    m_register.Share(idRegister);
}

bool CManagerImpl::GetID(secure::STL::bytes& out) {
    out.clear();
    try {
        if (m_register && m_register->QueryID(out) && out.size() == ID_LENGTH) {
            return true;
        }
    } catch (...) {
    }
    out.clear();
    return false;
}

bool CManagerImpl::HashID(const secure::STL::bytes& id, secure::STL::bytes& out) {
    out.clear();
    if (id.size() != ID_LENGTH) {
        return false;
    }
    if (!m_hash) {
        m_hash.Reset(Crypto::CHashCryptoAPISHA256Impl::Create());
    }
    if (!Crypto::GetHashValue(m_hash.Get(), id.data(), id.size(), out) ||
        out.size() != HASH_LENGTH) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace VRAX::UserKey
