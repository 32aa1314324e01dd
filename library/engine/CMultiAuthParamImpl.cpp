#include "library/engine/CMultiAuthParamImpl.h"

#include "library/utility/CException.h"
#include "library/utility/CreateObject.h"

namespace VRAXLibV3::VRAX {

namespace {

void RequireBytes(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr && size != 0) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
}

} // namespace

bool CMultiAuthParamImpl::IsName(const char* identity) const {
    return utility::IsSameName(identity, NAME) ||
           utility::IsSameName(identity, IMultiAuthParam::NAME) ||
           CObjectHaveLastErrorImpl::IsBaseName(identity);
}

void CMultiAuthParamImpl::SetPassword(const wchar_t* password) {
    if (password == nullptr) {
        ThrowException(VRAXV3_E_INVALID_ARG);
    }
    m_param.SetPassword(password);
}

void CMultiAuthParamImpl::SetUniqueInformation(const std::uint8_t* data, std::size_t size) {
    RequireBytes(data, size);
    m_param.SetUniqueInformation(data, size);
}

void CMultiAuthParamImpl::SetPrivateKey(const std::uint8_t* data, std::size_t size) {
    RequireBytes(data, size);
    m_param.SetPrivateKey(data, size);
}

void CMultiAuthParamImpl::SetFileHash(const std::uint8_t* data, std::size_t size) {
    RequireBytes(data, size);
    m_param.SetFileHash(data, size);
}

IMultiAuthParam* CMultiAuthParamCreatorImpl::CreateMultiAuthParam() {
    return utility::CreateObject<CMultiAuthParamImpl>();
}

} // namespace VRAXLibV3::VRAX
