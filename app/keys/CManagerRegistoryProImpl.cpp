#include "app/keys/CManagerRegistoryProImpl.h"

#include "app/keys/CIDRegisterFileImpl.h"
#include "library/utility/CreateObject.h"

namespace VRAX::UserKey {

CManagerRegistoryProImpl* CManagerRegistoryProImpl::Create(const std::wstring& idPath) {
    utility::CObjectRelease<IIDRegister*> idRegister(CIDRegisterFileImpl::Create(idPath));
    if (!idRegister) {
        return nullptr;
    }
    return utility::CreateObject<CManagerRegistoryProImpl>(idRegister.Get());
}

} // namespace VRAX::UserKey
