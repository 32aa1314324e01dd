#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace VRAXLibV3::utility {

// A shell-style pattern over '/'-separated paths: '?' is one character and '*' any run of
// characters, neither crossing '/'; '**' crosses it, and '**/' also stands for no folder at
// all ("**/x" matches "x"); [abc], [a-z] and [!a-z] (or [^a-z]) are one character of a class
// other than '/'; a backslash takes the next character as it is. Matching is case-sensitive
// and takes time proportional to the pattern's length times the path's.
class CGlobPattern {
public:
    // A leading "./" and a trailing '/' are dropped: "./資料/" is "資料".
    explicit CGlobPattern(std::wstring_view pattern);

    bool Matches(std::wstring_view path) const;
    const std::wstring& Text() const { return m_text; }

private:
    enum TOKEN_KIND : unsigned char {
        TOKEN_KIND_LITERAL,      // the character
        TOKEN_KIND_ONE,          // '?'
        TOKEN_KIND_CLASS,        // [...]: m_classes[index]
        TOKEN_KIND_STAR,         // '*'
        TOKEN_KIND_ANY,          // '**' not standing for whole folders
        TOKEN_KIND_FOLDERS,      // '**/': nothing, or enter the next token
        TOKEN_KIND_FOLDERS_LOOP, // inside '**/': any character, left through a '/'
    };
    struct CToken {
        TOKEN_KIND kind;
        wchar_t character = 0;
        std::size_t index = 0;
    };
    struct CClass {
        bool negated = false;
        std::vector<std::pair<wchar_t, wchar_t>> ranges;
        bool Contains(wchar_t c) const;
    };

    // Parses [...] at pattern[at] (at the '['); false when it is not closed.
    bool ParseClass(std::wstring_view pattern, std::size_t& at);
    // Adds the states reached from the set without reading a character.
    void Close(std::vector<char>& states) const;

    std::wstring m_text;
    std::vector<CToken> m_tokens;
    std::vector<CClass> m_classes;
};

} // namespace VRAXLibV3::utility
