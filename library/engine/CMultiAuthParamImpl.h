#pragma once
#include "library/engine/IMultiAuthParam.h"
#include "library/interface/CObjectHaveLastErrorImpl.h"
#include "library/utility/CObjectImpl.h"

namespace VRAXLibV3::VRAX {

class CMultiAuthParamImpl final : public IMultiAuthParam,
                                  public CObjectHaveLastErrorImpl,
                                  public utility::CObjectImpl<CMultiAuthParamImpl>,
                                  public utility::CNamedObjectImpl {
public:
    static constexpr const char* NAME = "\"{BEA30335-3018-4AF3-93B1-723646461AC1}\"";

    VRAX_IMPLEMENT_REFCOUNT(CMultiAuthParamImpl)
    VRAX_IMPLEMENT_LASTERROR
    const char* GetName() const override { return NAME; }
    bool IsName(const char* identity) const override;

    void SetKinds(std::uint32_t kinds) override { m_param.SetFlags(kinds); }
    void SetPassword(const wchar_t* password) override;
    void SetUniqueInformation(const std::uint8_t* data, std::size_t size) override;
    void SetPrivateKey(const std::uint8_t* data, std::size_t size) override;
    void SetFileHash(const std::uint8_t* data, std::size_t size) override;
    void ClearKinds() override { m_param.ClearFlags(); }
    void ClearPassword() override { m_param.ClearPassword(); }
    void ClearUniqueInformation() override { m_param.ClearUniqueInformation(); }
    void ClearPrivateKey() override { m_param.ClearPrivateKey(); }
    void ClearFileHash() override { m_param.ClearFileHash(); }

    const OVFile::CMultiAuthParam& GetParam() const override { return m_param; }

private:
    OVFile::CMultiAuthParam m_param;
};

class CMultiAuthParamCreatorImpl final : public IMultiAuthParamCreator,
                                         public utility::CObjectImpl<CMultiAuthParamCreatorImpl> {
public:
    VRAX_IMPLEMENT_REFCOUNT(CMultiAuthParamCreatorImpl)
    IMultiAuthParam* CreateMultiAuthParam() override;
};

} // namespace VRAXLibV3::VRAX
