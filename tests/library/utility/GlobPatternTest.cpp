#include <gtest/gtest.h>

#include "library/utility/CGlobPattern.h"

using VRAXLibV3::utility::CGlobPattern;

namespace {

TEST(GlobPatternTest, MatchesShellStylePathPatterns) {
    struct CCase {
        const wchar_t* pattern;
        const wchar_t* path;
        bool matches;
    };
    const CCase cases[] = {
        {L"資料", L"資料", true},
        {L"資料", L"資料/メモ.txt", false}, // folders bring their contents elsewhere
        {L"./資料/", L"資料", true},
        {L"*.txt", L"はじめに.txt", true},
        {L"*.txt", L"資料/メモ.txt", false}, // '*' stays within a name
        {L"*/*.txt", L"資料/メモ.txt", true},
        {L"**/*.txt", L"資料/a/b/メモ.txt", true},
        {L"**/*.txt", L"メモ.txt", true}, // '**/' may stand for no folder
        {L"資料/**", L"資料/a/b", true},
        {L"資料/**", L"資料", false},
        {L"a**z", L"a/b/z", true},
        {L"?.txt", L"é.txt", true},
        {L"?.txt", L"/.txt", false},
        {L"[a-c]x", L"bx", true},
        {L"[!a-c]x", L"bx", false},
        {L"[^a-c]x", L"dx", true},
        {L"a[!x]b", L"a/b", false}, // no class stands for the folder separator
        {L"a[^x]b", L"a/b", false},
        {L"資料[!x]*", L"資料/メモ.txt", false},
        {L"[]]", L"]", true},
        {L"[ab", L"[ab", true}, // not closed: the characters themselves
        {L"\\*", L"*", true},
        {L"\\*", L"a", false},
        {L"*", L"", true},
        {L"a*b*c*d", L"aXbXcXe", false},
        {L"Memo.txt", L"memo.txt", false}, // case counts
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CGlobPattern(c.pattern).Matches(c.path), c.matches)
            << "pattern " << static_cast<const void*>(c.pattern) << " case " << (&c - cases);
    }
}

// Time is the pattern's length times the path's: stars against a long path that never
// matches end at once instead of backtracking.
TEST(GlobPatternTest, ManyStarsDoNotBacktrack) {
    const std::wstring path(20000, L'a');
    EXPECT_FALSE(CGlobPattern(L"*a*a*a*a*a*a*a*a*a*a*a*a*b").Matches(path));
    EXPECT_TRUE(CGlobPattern(L"**a**a**a**a**a**a**a").Matches(path));
}

} // namespace
