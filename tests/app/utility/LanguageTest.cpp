#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "app/utility/CLanguage.h"
#include "app/utility/StringTable.h"
#include "tests/support/LanguageSupport.h"

using namespace VRAX::PortableTivorn;
using tivorn::test::HasJapanese;

namespace {

// The choice and whether Japanese was named, as 2 * named + (Japanese chosen), worked out in a
// child that has two seconds: a reader of the LANGUAGE list that never moves on fails its case
// (-1) instead of hanging the program.
int ChosenInChild(const char* language, const char* lcAll, const char* lcMessages,
                  const char* lang) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(2);
        const bool japanese =
            CLanguage::Choose(language, lcAll, lcMessages, lang) == LANGUAGE_JAPANESE;
        const bool named = CLanguage::NamesJapanese(language, lcAll, lcMessages, lang);
        ::_exit((named ? 2 : 0) + (japanese ? 1 : 0));
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace

TEST(Language, ChosenFromTheEnvironmentInGettextsOrder) {
    const struct {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        LANGUAGE expected;
        bool named; // Japanese asked for by name, not as the C default
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, LANGUAGE_JAPANESE, false},
        {nullptr, nullptr, nullptr, "C", LANGUAGE_JAPANESE, false},
        {nullptr, nullptr, nullptr, "POSIX", LANGUAGE_JAPANESE, false},
        {nullptr, nullptr, nullptr, "C.UTF-8", LANGUAGE_JAPANESE, false},
        {nullptr, nullptr, nullptr, "ja_JP.UTF-8", LANGUAGE_JAPANESE, true},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", LANGUAGE_ENGLISH, false},
        {nullptr, nullptr, nullptr, "de_DE@euro", LANGUAGE_ENGLISH, false},
        {"", "", "", "fr_FR.UTF-8", LANGUAGE_ENGLISH, false},
        // LC_ALL over LC_MESSAGES over LANG.
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", "en_US.UTF-8", LANGUAGE_JAPANESE, true},
        {nullptr, nullptr, "en_GB.UTF-8", "ja_JP.UTF-8", LANGUAGE_ENGLISH, false},
        {nullptr, "C", nullptr, "en_US.UTF-8", LANGUAGE_JAPANESE, false},
        // LANGUAGE: the first entry we speak, ignored under a C locale.
        {"de:en:ja", nullptr, nullptr, "ja_JP.UTF-8", LANGUAGE_ENGLISH, false},
        {"fr:ja_JP", nullptr, nullptr, "en_US.UTF-8", LANGUAGE_JAPANESE, true},
        {"fr:de", nullptr, nullptr, "ja_JP.UTF-8", LANGUAGE_JAPANESE, true},
        {"en", "C.UTF-8", nullptr, nullptr, LANGUAGE_JAPANESE, false},
        {"en", nullptr, nullptr, nullptr, LANGUAGE_JAPANESE, false},
    };
    for (const auto& c : cases) {
        const int expected = (c.named ? 2 : 0) + (c.expected == LANGUAGE_JAPANESE ? 1 : 0);
        EXPECT_EQ(ChosenInChild(c.language, c.lcAll, c.lcMessages, c.lang), expected)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-")
            << " (2 * named + Japanese; -1: no answer within two seconds)";
    }
}

namespace {

// The printf and strftime conversions of a text, in order.
std::wstring Conversions(const std::wstring& text) {
    std::wstring found;
    for (std::size_t at = text.find(L'%'); at != std::wstring::npos; at = text.find(L'%', at)) {
        std::size_t end = at + 1;
        while (end < text.size() && std::wcschr(L"-#.0123456789", text[end]) != nullptr) {
            ++end;
        }
        end = std::min(end + 1, text.size());
        found += text.substr(at, end - at);
        at = end;
    }
    return found;
}

} // namespace

// Every id has its English text: no Japanese in it, the same conversions for the formatter,
// and a continuation line stays one.
TEST(Language, EveryTextHasItsEnglishRendering) {
    const auto ids = StringTableIds();
    ASSERT_FALSE(ids.empty());
    for (unsigned id : ids) {
        const std::wstring japanese = LoadString(id, LANGUAGE_JAPANESE);
        const std::wstring english = LoadString(id, LANGUAGE_ENGLISH);
        SCOPED_TRACE(id);
        EXPECT_FALSE(japanese.empty());
        ASSERT_FALSE(english.empty());
        EXPECT_FALSE(HasJapanese(english));
        EXPECT_EQ(Conversions(english), Conversions(japanese));
        EXPECT_EQ(english.front() == L'\n', japanese.front() == L'\n');
    }
}

TEST(Language, CurrentLanguageChoosesTheTextAndJapaneseIsTheDefault) {
    const LANGUAGE before = CLanguage::Current();
    CLanguage::SetCurrent(LANGUAGE_ENGLISH);
    EXPECT_EQ(LoadString(IDS_WRONG_PASSWORD), L"Wrong password");
    CLanguage::SetCurrent(LANGUAGE_JAPANESE);
    EXPECT_EQ(LoadString(IDS_WRONG_PASSWORD), L"パスワードが違います");
    EXPECT_TRUE(LoadString(4242).empty());
    CLanguage::SetCurrent(before);
}
