/*
 * Picks the message language from gettext-style environment values and caches the choice for the
 * process. Choose finds the effective messages locale from LC_ALL, LC_MESSAGES and LANG. A C or
 * POSIX locale decides for Japanese before LANGUAGE is read; otherwise LANGUAGE is scanned for a
 * ja or en entry, and the locale's own language is the fallback. Current keeps the result in an
 * atomic, which SetCurrent may overwrite.
 */
#include "app/utility/CLanguage.h"

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace VRAX::PortableTivorn {

namespace {

// All bits set marks the cache as not yet filled; it is neither of the two LANGUAGE values.
constexpr unsigned UNSET = ~0U;
std::atomic<unsigned> g_current{UNSET};

bool IsSet(const char* value) {
    return value != nullptr && *value != '\0';
}

// The language part of a locale or LANGUAGE entry: "ja" of "ja_JP.UTF-8@x".
std::string_view LanguageOf(std::string_view entry) {
    // Cuts at the first territory, codeset or modifier separator: "en_GB.UTF-8" gives "en", while
    // "de" with no separator stays whole.
    const auto end = entry.find_first_of("_.@");
    return entry.substr(0, end);
}

bool IsPlainLocale(std::string_view locale) {
    // The LanguageOf test also treats "C.UTF-8" as plain.
    return locale == "C" || locale == "POSIX" || LanguageOf(locale) == "C";
}

// The locale that decides the messages' language.
std::string_view MessagesLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    // An empty value counts as unset, so LC_ALL="" falls through to LC_MESSAGES; with all three
    // unset the locale is "C".
    const char* chosen = IsSet(lcAll) ? lcAll : IsSet(lcMessages) ? lcMessages : lang;
    return IsSet(chosen) ? chosen : "C";
}

} // namespace

LANGUAGE CLanguage::Choose(const char* language, const char* lcAll, const char* lcMessages,
                           const char* lang) {
    const std::string_view locale = MessagesLocale(lcAll, lcMessages, lang);
    if (IsPlainLocale(locale)) {
        return LANGUAGE_JAPANESE; // the source texts, as scripts expect them
    }
    if (IsSet(language)) {
        // The first entry naming a language we speak wins; others are passed over.
        std::string_view list = language;
        while (!list.empty()) {
            const auto colon = list.find(':');
            // Each entry is cut down to its language: "en_US:ja" yields English, and "fr:ja"
            // passes over fr and yields Japanese.
            const std::string_view entry = LanguageOf(list.substr(0, colon));
            if (entry == "ja") {
                return LANGUAGE_JAPANESE;
            }
            if (entry == "en") {
                return LANGUAGE_ENGLISH;
            }
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
    }
    // With LANG=ja_JP.UTF-8 and no usable LANGUAGE entry this gives Japanese; with LANG=fr_FR it
    // gives English.
    return LanguageOf(locale) == "ja" ? LANGUAGE_JAPANESE : LANGUAGE_ENGLISH;
}

LANGUAGE CLanguage::FromEnvironment() {
    return Choose(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                  std::getenv("LANG"));
}

bool CLanguage::NamesJapanese(const char* language, const char* lcAll, const char* lcMessages,
                              const char* lang) {
    // The plain-locale test is repeated because Choose also returns Japanese for C: under LANG=C
    // alone, Choose gives Japanese but this gives false.
    return !IsPlainLocale(MessagesLocale(lcAll, lcMessages, lang)) &&
           Choose(language, lcAll, lcMessages, lang) == LANGUAGE_JAPANESE;
}

bool CLanguage::LocaleNamesJapanese() {
    return NamesJapanese(std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                         std::getenv("LANG"));
}

LANGUAGE CLanguage::Current() {
    unsigned value = g_current.load(std::memory_order_relaxed);
    // Two threads may both find the cache unset and both read the environment; each stores the
    // value it computed.
    if (value == UNSET) {
        value = FromEnvironment();
        g_current.store(value, std::memory_order_relaxed);
    }
    return static_cast<LANGUAGE>(value);
}

void CLanguage::SetCurrent(LANGUAGE language) {
    g_current.store(language, std::memory_order_relaxed);
}

} // namespace VRAX::PortableTivorn
