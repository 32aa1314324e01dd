/*
 * Tests the multi-authentication parameter object made by the library's factory and the
 * OVFile::CMultiAuthParam value it wraps: its names, how kinds are masked to four factor bits,
 * setting and clearing each secret, refusing null pointers and deciding when a parameter is
 * complete. The fixture makes a fresh object before each test, and Value reads the wrapped value
 * back so each setter's effect can be checked directly.
 */
#include <gtest/gtest.h>

#include "library/core/CFactory.h"
#include "library/core/ObjectCall.h"
#include "library/engine/CMultiAuthParamImpl.h"
#include "library/utility/VRAXV3Error.h"
#include "tests/support/LibraryFixture.h"
#include "tests/support/TestBytes.h"

using namespace VRAXLibV3;
using namespace tivorn::test;

namespace {

class MultiAuthParam : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureLibrary();
        m_param.Reset(VRAX::CFactory::NewMultiAuthParam());
    }
    const OVFile::CMultiAuthParam& Value() const { return m_param->GetParam(); }

    utility::CObjectRelease<VRAX::IMultiAuthParam*> m_param;
};

TEST_F(MultiAuthParam, AnswersItsIdentities) {
    EXPECT_STREQ(VRAX::CMultiAuthParamImpl::NAME, m_param->GetName());
    for (const char* name : {"\"{BEA30335-3018-4AF3-93B1-723646461AC1}\"",
                             "\"{64A48D0B-CD42-4089-B1E4-36C20CE0C321}\"",
                             VRAX::CObjectHaveLastErrorImpl::NAME, VRAX::IObject::NAME}) {
        EXPECT_TRUE(m_param->IsName(name)) << name;
    }
    // The identity only matches with its quotes; the bare braces form is refused.
    EXPECT_FALSE(m_param->IsName("{BEA30335-3018-4AF3-93B1-723646461AC1}"));
}

TEST_F(MultiAuthParam, KindsKeepOnlyTheFourFactors) {
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0xFFFFFFFF, 0xF}, {0x10, 0}, {0x5, 0x5}, {0x8000000A, 0xA}};
    for (const auto& [given, kept] : cases) {
        m_param->SetKinds(given);
        EXPECT_EQ(kept, Value().GetFlags()) << given;
    }
    m_param->ClearKinds();
    EXPECT_EQ(0u, Value().GetFlags());
}

TEST_F(MultiAuthParam, SetAndClearEachSecret) {
    const Bytes u(16, 1), key(40, 2), h(20, 3);
    m_param->SetPassword(L"pw");
    m_param->SetUniqueInformation(u.data(), u.size());
    m_param->SetPrivateKey(key.data(), key.size());
    m_param->SetFileHash(h.data(), h.size());
    EXPECT_EQ(L"pw", Value().GetPassword());
    EXPECT_EQ(u, Value().GetUniqueInformation());
    EXPECT_EQ(key, Value().GetPrivateKey());
    EXPECT_EQ(h, Value().GetFileHash());

    // Each secret is cleared on its own, so each getter must come back empty.
    m_param->ClearPassword();
    m_param->ClearUniqueInformation();
    m_param->ClearPrivateKey();
    m_param->ClearFileHash();
    EXPECT_TRUE(Value().GetPassword().empty());
    EXPECT_TRUE(Value().GetUniqueInformation().empty());
    EXPECT_TRUE(Value().GetPrivateKey().empty());
    EXPECT_TRUE(Value().GetFileHash().empty());
}

TEST_F(MultiAuthParam, NullArgumentsAreRejected) {
    auto* p = m_param.Get();
    EXPECT_EQ(VRAXV3_E_INVALID_ARG, VRAX::CallObject(p, [&] { p->SetPassword(nullptr); }));
    EXPECT_EQ(VRAXV3_E_INVALID_ARG, VRAX::CallObject(p, [&] { p->SetFileHash(nullptr, 16); }));
    EXPECT_EQ(VRAXV3_E_INVALID_ARG, VRAX::CallObject(p, [&] { p->SetPrivateKey(nullptr, 1); }));
    EXPECT_EQ(VRAXV3_E_INVALID_ARG,
              VRAX::CallObject(p, [&] { p->SetUniqueInformation(nullptr, 16); }));
    // Null with size 0 is an empty secret.
    EXPECT_EQ(VRAXV3_OK, VRAX::CallObject(p, [&] { p->SetFileHash(nullptr, 0); }));
}

TEST(MultiAuthParamValue, CompleteNeedsTwoFactorsEachWithItsSecret) {
    const Bytes h(16, 3), u(16, 4), key(10, 5);
    struct Case {
        std::uint32_t flags;
        bool password, hash, information, privateKey;
        bool complete;
    };
    // Together the cases tie flag 1 to the password, 2 to the file hash, 4 to the unique
    // information and 8 to the private key: 4 | 8 is complete with information and key but not
    // without the key, and flag 1 alone is not enough even with every secret set.
    const Case cases[] = {
        {1 | 2, true, true, false, false, true}, {1 | 2, true, false, true, true, false},
        {1, true, true, true, true, false},      {0, true, true, true, true, false},
        {4 | 8, false, false, true, true, true}, {4 | 8, true, true, true, false, false},
        {0xF, true, true, true, true, true},     {2 | 4, true, true, false, true, false},
    };
    for (const Case& k : cases) {
        OVFile::CMultiAuthParam param;
        param.SetFlags(k.flags);
        param.SetPassword(k.password ? L"pw" : L"");
        // Size 0 with a valid pointer stands for a missing secret.
        param.SetFileHash(h.data(), k.hash ? h.size() : 0);
        param.SetUniqueInformation(u.data(), k.information ? u.size() : 0);
        param.SetPrivateKey(key.data(), k.privateKey ? key.size() : 0);
        EXPECT_EQ(k.complete, param.IsComplete()) << k.flags;
    }
}

} // namespace
