#pragma once

namespace VRAX::PortableTivorn {

// The languages the programs speak. Japanese is the source of every text and the default.
enum LANGUAGE : unsigned {
    LANGUAGE_JAPANESE,
    LANGUAGE_ENGLISH,
};

// Which language the user asked for, from the environment in gettext's order: LANGUAGE (a
// colon-separated preference list) unless the locale is C/POSIX, then LC_ALL, LC_MESSAGES and
// LANG. Japanese under a Japanese, C or POSIX locale; English for every other locale.
class CLanguage {
public:
    // The choice for these variable values (null or empty = unset).
    static LANGUAGE Choose(const char* language, const char* lcAll, const char* lcMessages,
                           const char* lang);
    static LANGUAGE FromEnvironment();
    // Whether Japanese was asked for by name (a ja locale or LANGUAGE entry), not only given as
    // the default of a C/POSIX locale.
    static bool NamesJapanese(const char* language, const char* lcAll, const char* lcMessages,
                              const char* lang);
    static bool LocaleNamesJapanese();

    // The language of this process: taken from the environment on first use.
    static LANGUAGE Current();
    static void SetCurrent(LANGUAGE language);
};

} // namespace VRAX::PortableTivorn
