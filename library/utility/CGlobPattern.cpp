#include "library/utility/CGlobPattern.h"

namespace VRAXLibV3::utility {

bool CGlobPattern::CClass::Contains(wchar_t c) const {
    bool found = false;
    for (const auto& [first, last] : ranges) {
        found = found || (c >= first && c <= last);
    }
    return found != negated;
}

CGlobPattern::CGlobPattern(std::wstring_view pattern) {
    while (pattern.substr(0, 2) == L"./") {
        pattern.remove_prefix(2);
    }
    while (pattern.size() > 1 && pattern.back() == L'/') {
        pattern.remove_suffix(1);
    }
    m_text = pattern;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const wchar_t c = pattern[at];
        if (c == L'\\' && at + 1 < pattern.size()) {
            m_tokens.push_back({TOKEN_KIND_LITERAL, pattern[++at]});
        } else if (c == L'?') {
            m_tokens.push_back({TOKEN_KIND_ONE});
        } else if (c == L'*' && at + 1 < pattern.size() && pattern[at + 1] == L'*') {
            std::size_t end = at + 2;
            while (end < pattern.size() && pattern[end] == L'*') {
                ++end; // "***" is "**"
            }
            const bool folders = (at == 0 || pattern[at - 1] == L'/') && end < pattern.size() &&
                                 pattern[end] == L'/';
            if (folders) {
                m_tokens.push_back({TOKEN_KIND_FOLDERS});
                m_tokens.push_back({TOKEN_KIND_FOLDERS_LOOP});
                at = end; // the '/' belongs to the loop
            } else {
                m_tokens.push_back({TOKEN_KIND_ANY});
                at = end - 1;
            }
        } else if (c == L'*') {
            m_tokens.push_back({TOKEN_KIND_STAR});
        } else if (c == L'[' && ParseClass(pattern, at)) {
            continue;
        } else {
            m_tokens.push_back({TOKEN_KIND_LITERAL, c});
        }
    }
}

bool CGlobPattern::ParseClass(std::wstring_view pattern, std::size_t& at) {
    std::size_t i = at + 1;
    CClass set;
    if (i < pattern.size() && (pattern[i] == L'!' || pattern[i] == L'^')) {
        set.negated = true;
        ++i;
    }
    const std::size_t first = i;
    for (; i < pattern.size(); ++i) {
        wchar_t c = pattern[i];
        if (c == L']' && i > first) {
            m_tokens.push_back({TOKEN_KIND_CLASS, 0, m_classes.size()});
            m_classes.push_back(std::move(set));
            at = i;
            return true;
        }
        if (c == L'\\' && i + 1 < pattern.size()) {
            c = pattern[++i];
        }
        wchar_t last = c;
        if (i + 2 < pattern.size() && pattern[i + 1] == L'-' && pattern[i + 2] != L']') {
            last = pattern[i + 2];
            i += 2;
        }
        set.ranges.emplace_back(c, last);
    }
    return false; // "[" without its "]" is the character itself
}

void CGlobPattern::Close(std::vector<char>& states) const {
    // Moves without a character only go forward, so one pass in order reaches them all.
    for (std::size_t i = 0; i < m_tokens.size(); ++i) {
        if (!states[i]) {
            continue;
        }
        switch (m_tokens[i].kind) {
        case TOKEN_KIND_STAR:
        case TOKEN_KIND_ANY:
            states[i + 1] = 1;
            break;
        case TOKEN_KIND_FOLDERS:
            states[i + 1] = 1; // into the loop
            states[i + 2] = 1; // or past it: no folder
            break;
        default:
            break;
        }
    }
}

bool CGlobPattern::Matches(std::wstring_view path) const {
    const std::size_t count = m_tokens.size();
    std::vector<char> states(count + 1, 0), next(count + 1, 0);
    states[0] = 1;
    Close(states);
    for (const wchar_t c : path) {
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (std::size_t i = 0; i < count; ++i) {
            if (!states[i]) {
                continue;
            }
            const CToken& token = m_tokens[i];
            std::size_t to = count + 1; // none
            switch (token.kind) {
            case TOKEN_KIND_LITERAL:
                to = c == token.character ? i + 1 : to;
                break;
            case TOKEN_KIND_ONE:
                to = c != L'/' ? i + 1 : to;
                break;
            case TOKEN_KIND_CLASS:
                to = c != L'/' && m_classes[token.index].Contains(c) ? i + 1 : to;
                break;
            case TOKEN_KIND_STAR:
                to = c != L'/' ? i : to;
                break;
            case TOKEN_KIND_ANY:
                to = i;
                break;
            case TOKEN_KIND_FOLDERS:
                break; // moves only without a character
            case TOKEN_KIND_FOLDERS_LOOP:
                to = i;
                if (c == L'/') {
                    next[i + 1] = 1;
                    any = true;
                }
                break;
            }
            if (to <= count) {
                next[to] = 1;
                any = true;
            }
        }
        if (!any) {
            return false;
        }
        Close(next);
        states.swap(next);
    }
    return states[count] != 0;
}

} // namespace VRAXLibV3::utility
