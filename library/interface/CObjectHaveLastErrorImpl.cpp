#include "library/interface/CObjectHaveLastErrorImpl.h"

namespace VRAXLibV3::VRAX {

bool CObjectHaveLastErrorImpl::IsBaseName(const char* identity) {
    return utility::IsSameName(identity, NAME) || utility::IsSameName(identity, IObject::NAME);
}

} // namespace VRAXLibV3::VRAX
