/*
 * Checks the text that each builder of the error message manager produces for given detail codes.
 * Expected strings are assembled from shared parts: the file-access headline, a library-error line
 * carrying the code in hex, the system text for an errno value, and the path after a blank line. A
 * second test checks that the string table holds the title and overwrite headline and returns
 * empty text for an id it lacks.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "app/shell/CVRAXPortableTivornErrorMessageManager.h"
#include "app/utility/StringTable.h"
#include "library/utility/VRAXV3Error.h"

using namespace VRAX::PortableTivorn;

namespace {

// The headline that most expected messages start with, or are made only of.
const std::wstring kAccess = L"ファイルアクセスエラーが発生しました";

// Builds expectations from the manager's own system text, so the cases do not depend on the
// platform's wording for an errno value.
std::wstring Sys(int code) {
    return CVRAXPortableTivornErrorMessageManager::SystemText(code);
}

} // namespace

TEST(ErrorMessages, BuildersByCode) {
    CVRAXPortableTivornErrorMessageManager m;
    using D = CVRAXPortableTivornErrorMessageManager::Detail;
    // Detail takes a code, a system error number and a path. An empty path drops the blank line
    // and the path, as the "cmd encode info" and "cmd fail" rows show.
    const std::wstring p = L"/home/u/a.qbox";
    struct Case {
        const char* name;
        std::wstring actual;
        std::wstring expected;
    };
    // The same code can read differently per builder. For example, 0x14 under CommandLine gives
    // the headline plus "(0x14)", but under Open it gives the version message. VRAXV3_E_WIN32
    // swaps the hex line for the system text of the second field, and nullopt leaves only each
    // builder's fixed text.
    const Case cases[] = {
        {"cmd not archive", m.CommandLine(D({0x11, 0, p})),
         L"Quelboxのファイルではありません\n\n" + p},
        {"cmd version", m.CommandLine(D({0x12, 0, p})),
         L"バージョンが異なるため復号化できません\n\n" + p},
        {"cmd encode info", m.CommandLine(D({0x13, 0, L""})),
         L"バージョンが異なるため復号化できません"},
        {"cmd no multiauth", m.CommandLine(D({0x18, 0, p})),
         kAccess + L"\n暗号化ライブラリエラー(0x18)\n\n" + p},
        {"cmd no password", m.CommandLine(D({0x14, 0, p})),
         kAccess + L"\n暗号化ライブラリエラー(0x14)\n\n" + p},
        {"cmd system", m.CommandLine(D({VRAXV3_E_WIN32, ENOENT, p})),
         kAccess + L"\n" + Sys(ENOENT) + L"\n\n" + p},
        {"cmd fail", m.CommandLine(D({VRAXV3_E_FAIL, 0, L""})),
         kAccess + L"\n暗号化ライブラリエラー(0x80000001)"},
        {"cmd fallback", m.CommandLine(std::nullopt), kAccess},
        {"open no password", m.Open(D({0x14, 0, p})),
         L"バージョンが異なるため復号化できません\n\n" + p},
        {"open no filehash", m.Open(D({0x17, 0, p})),
         L"バージョンが異なるため復号化できません\n\n" + p},
        {"open no multiauth", m.Open(D({0x18, 0, p})),
         kAccess + L"\n暗号化ライブラリエラー(0x18)\n\n" + p},
        {"password wrong", m.WrongPassword(D({VRAXV3_E_AUTH, 0, p})), L"パスワードが違います"},
        {"password io", m.WrongPassword(D({VRAXV3_E_WIN32, EIO, p})),
         L"パスワードが違います\n" + Sys(EIO) + L"\n\n" + p},
        {"password broken", m.WrongPassword(D({0x10, 0, p})),
         L"パスワードが違います\n" + kAccess + L"\n暗号化ライブラリエラー(0x10)"},
        {"password fallback", m.WrongPassword(std::nullopt), L"パスワードが違います"},
        {"extract", m.ExtractFailed(D({0x10, 0, p})),
         L"復号化に失敗しました\n" + kAccess + L"\n暗号化ライブラリエラー(0x10)\n\n" + p},
        {"extract fallback", m.ExtractFailed(std::nullopt), L"復号化に失敗しました"},
        {"analysis", m.AnalysisFailed(D({VRAXV3_E_WIN32, EACCES, L""})),
         L"ファイルの解析に失敗しました\n" + Sys(EACCES)},
        {"system error", m.SystemError(ENOENT, L"x.qbox"),
         kAccess + L"\n" + Sys(ENOENT) + L"\n\nx.qbox"},
        {"system error empty", m.SystemError(0, L""), kAccess},
        {"cancelled", m.Cancelled(), L"作業を中断しました"},
    };
    for (const auto& c : cases) {
        // The case name is streamed so that a failing row identifies itself.
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

TEST(ErrorMessages, StringTableKnowsTheTitleAndNothingElse) {
    EXPECT_EQ(LoadString(IDS_APP_TITLE), L"Quelbox3 Tivorn");
    EXPECT_EQ(LoadString(IDS_OVERWRITE_HEADLINE), L"既に’%s’ファイルが存在します");
    // An id the table does not hold gives an empty string rather than an error.
    EXPECT_TRUE(LoadString(4242).empty());
    EXPECT_FALSE(Sys(ENOENT).empty());
}
