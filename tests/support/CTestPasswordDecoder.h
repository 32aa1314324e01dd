#pragma once
#include <string>

#include "library/crypto/keyblock/CEncodeInfoDataDecoder.h"

namespace tivorn::test {

// The password method from the receiving side, written independently of the library so that
// tests can prove the writer's password blocks unlock: AES-128-ECB under MD5(UTF-16LE
// password), then contentKey || MD5(contentKey).
class CTestPasswordDecoder : public VRAXLibV3::OVFile::CEncodeInfoDataDecoder {
public:
    explicit CTestPasswordDecoder(std::wstring password) : m_password(std::move(password)) {}
    bool Decode(const VRAXLibV3::OVFile::CEncodeInfoData& data,
                std::vector<std::uint8_t>& contentKey) override;

private:
    std::wstring m_password;
};

} // namespace tivorn::test
