/*
 * Checks the library's exception and reference-counting model. Each exception type has a name
 * identity that only exactly that string matches. ConvertCurrentException turns whatever was
 * thrown into a status, a system code and a message. CObjectRelease holders give up their
 * references when they leave scope.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "library/container/format/CException.h"
#include "library/crypto/EnDecryptError.h"
#include "library/interface/ExceptionStatus.h"
#include "library/utility/CException.h"
#include "library/utility/CExceptionWinImpl.h"
#include "library/utility/CObjectRelease.h"

using namespace VRAXLibV3;

namespace {

// Runs thrower inside a try block and returns the status converted from whatever it threw; if
// nothing is thrown, the test fails and a default status is returned.
Exception::CExceptionStatus StatusOf(void (*thrower)()) {
    try {
        thrower();
    } catch (...) {
        return Exception::ConvertCurrentException();
    }
    ADD_FAILURE() << "nothing thrown";
    return {};
}

} // namespace

TEST(ObjectModel, ExceptionIdentitiesAreExactAndExclusive) {
    Exception::CExceptionWinImpl win(2, L"x");
    OVFile::CException ov(OVFile::OVFILE_E_FORMAT);
    VRAX::CException vx(VRAXV3_E_AUTH, L"p");
    // IsName compares the whole string, quotes included; null and the names of the other exception
    // types do not match.
    EXPECT_TRUE(win.IsName("\"{323D17CB-E309-4935-A509-879AB28FA738}\""));
    EXPECT_FALSE(win.IsName("{323D17CB-E309-4935-A509-879AB28FA738}")); // without quotes
    EXPECT_FALSE(win.IsName(nullptr));
    EXPECT_FALSE(win.IsName(ov.GetName()));
    EXPECT_FALSE(ov.IsName(vx.GetName()));
    EXPECT_TRUE(vx.IsName("\"{E1651ECB-FF07-40F8-9143-900A077FFDF8}\""));
    EXPECT_EQ(std::string(ov.GetName()).size(), 40u);
}

TEST(ObjectModel, ExceptionsBecomeStatusValues) {
    struct Case {
        void (*thrower)();
        std::uint32_t status;
        std::uint32_t systemCode;
        std::wstring message;
    };
    const Case cases[] = {
        {[] { OVFile::ThrowException(OVFile::OVFILE_E_CANCEL); }, VRAXV3_E_CANCEL, 0, L""},
        {[] { OVFile::ThrowException(OVFile::OVFILE_E_FORMAT); }, VRAXV3_E_BROKEN_FILE, 0, L""},
        {[] { OVFile::ThrowException(OVFile::OVFILE_E_INTERNAL); }, VRAXV3_E_FAIL, 0, L""},
        {[] { Exception::ThrowWin32(2, L"/a/b"); }, VRAXV3_E_WIN32, 2, L"/a/b"},
        {[] { VRAX::ThrowException(VRAXV3_E_AUTH, L"c.qbox"); }, VRAXV3_E_AUTH, 0, L"c.qbox"},
        {[] { throw ENDECRYPT_E_KEY_LENGTH; }, VRAXV3_E_FAIL, 0, L""},
        {[] { throw std::runtime_error("x"); }, VRAXV3_E_FAIL, 0, L""},
    };
    // Format errors become E_BROKEN_FILE, while an internal error, a bare crypto error code and a
    // standard exception all become E_FAIL with an empty message; only the Win32 case keeps a
    // system code, and only the Win32 and VRAX exceptions keep their message.
    for (const auto& c : cases) {
        auto s = StatusOf(c.thrower);
        EXPECT_EQ(s.status, c.status);
        EXPECT_EQ(s.systemCode, c.systemCode);
        EXPECT_EQ(s.message, c.message);
    }
}

TEST(ObjectModel, ReleaseDeletesAtZeroAndHolderReleasesOnce) {
    auto* e = new VRAX::CException(1, L"");
    // A new object starts with no references, so the first AddRef returns 1.
    EXPECT_EQ(e->AddRef(), 1);
    EXPECT_EQ(e->AddRef(), 2);
    {
        utility::CObjectRelease<VRAX::CException*> a(e);
        utility::CObjectRelease<VRAX::CException*> b;
        b.Share(a.Get());
        // The count is 2, plus one reference added between the two holders, plus this AddRef,
        // which gives 4; the Release below brings it back to 3.
        EXPECT_EQ(e->AddRef(), 4);
        e->Release();
    }
    // Two references left after both holders released theirs.
    EXPECT_EQ(e->AddRef(), 2);
    e->Release();
    e->Release(); // deletes; ASan reports a leak or double free otherwise
}
