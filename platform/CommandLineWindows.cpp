#include "platform/CommandLineWindows.h"

#include <algorithm>
#include <optional>
#include <windows.h>

namespace tessmoor {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

bool IsWildcard(wchar_t c) { return c == L'*' || c == L'?'; }

constexpr std::wstring_view kLiteralPrefix = LR"(\\?\)";

// The wildcards of the system's file search, into which it turns some '*', '?' and '.' of a
// pattern so that names match as they did on MS-DOS.
constexpr wchar_t kDosStar = L'<';  // any run of characters that holds no last dot of the name
constexpr wchar_t kDosQm = L'>';    // one character but a dot; nothing at a dot or the name's end
constexpr wchar_t kDosDot = L'"';   // a dot, or nothing at the name's end

// The pattern as the system's file search rewrites it before matching.
std::wstring DosPattern(std::wstring_view pattern) {
    if (pattern == L"*" || pattern == L"*.*") return L"*";
    std::wstring dos;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const wchar_t c = pattern[i];
        const bool last = i + 1 == pattern.size();
        if (c == L'.' && last && i > 0 && pattern[i - 1] == L'*')
            dos.back() = kDosStar;  // "*." at the end
        else if (c == L'.' && !last && IsWildcard(pattern[i + 1]))
            dos += kDosDot;
        else
            dos += c == L'?' ? kDosQm : c;
    }
    return dos;
}

// Whether the name matches the pattern of DosPattern, letters in either case as the file system
// compares names. Follows every way through the pattern at once: `at` holds the positions in
// the pattern that the name's characters so far can reach.
bool Matches(std::wstring_view pattern, std::wstring_view name) {
    const auto same = [](wchar_t a, wchar_t b) {
        return ::CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
    };
    // Adds the positions reachable from those in `at` without reading a character, before the
    // name's character `n`.
    const auto skip = [&](std::vector<char>& at, std::size_t n) {
        const bool end = n == name.size();
        for (std::size_t p = 0; p < pattern.size(); ++p) {
            if (!at[p]) continue;
            const wchar_t c = pattern[p];
            if (c == L'*' || c == kDosStar || (c == kDosQm && (end || name[n] == L'.')) || (c == kDosDot && end))
                at[p + 1] = true;
        }
    };
    std::vector<char> at(pattern.size() + 1), next(pattern.size() + 1);
    at[0] = true;
    skip(at, 0);
    for (std::size_t n = 0; n < name.size(); ++n) {
        const wchar_t letter = name[n];
        const bool lastDot = letter == L'.' && name.find(L'.', n + 1) == std::wstring_view::npos;
        std::fill(next.begin(), next.end(), false);
        for (std::size_t p = 0; p < pattern.size(); ++p) {
            if (!at[p]) continue;
            const wchar_t c = pattern[p];
            if (c == L'*' || (c == kDosStar && !lastDot))
                next[p] = true;
            else if (c == L'?' || (c == kDosQm && letter != L'.') || (c == kDosDot && letter == L'.') ||
                     (c != kDosStar && c != kDosQm && c != kDosDot && same(c, letter)))
                next[p + 1] = true;
        }
        skip(next, n + 1);
        at.swap(next);
    }
    return at[pattern.size()];
}

bool ComesBefore(const std::wstring& a, const std::wstring& b) {
    const int folded = ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE);
    return folded != CSTR_EQUAL ? folded == CSTR_LESS_THAN : a < b;
}

}  // namespace

std::vector<TCommandLineArgument> SplitCommandLine(std::wstring_view line) {
    std::vector<TCommandLineArgument> arguments;
    std::size_t at = 0;
    // The program's name follows rules of its own: no escapes.
    TCommandLineArgument program;
    if (at < line.size() && line[at] == L'"') {
        const std::size_t close = line.find(L'"', at + 1);
        program.text = line.substr(at + 1, close == std::wstring_view::npos ? std::wstring_view::npos : close - at - 1);
        at = close == std::wstring_view::npos ? line.size() : close + 1;
    } else {
        while (at < line.size() && !IsBlank(line[at])) program.text += line[at++];
    }
    arguments.push_back(std::move(program));

    while (at < line.size() && IsBlank(line[at])) ++at;
    while (at < line.size()) {
        TCommandLineArgument argument;
        bool quoted = false, unquotedWildcard = false, quotedWildcard = false;
        std::optional<bool> prefixMarkQuoted;  // a '?' after two backslashes at the start: quoted?
        std::size_t quotes = 0;  // of a run, as CommandLineToArgvW counts them
        while (at < line.size() && (quoted || !IsBlank(line[at]))) {
            std::size_t backslashes = 0;
            while (at < line.size() && line[at] == L'\\') {
                ++backslashes;
                ++at;
            }
            if (at < line.size() && line[at] == L'"') {
                argument.text.append(backslashes / 2, L'\\');
                if (backslashes % 2 == 1) {
                    argument.text += L'"';
                    ++at;
                    continue;
                }
                // A run of quotes: every third one is literal; the count says whether the run
                // leaves the text quoted.
                quotes = quoted ? 1 : 0;
                while (at < line.size() && line[at] == L'"') {
                    ++at;
                    if (++quotes == 3) {
                        argument.text += L'"';
                        quotes = 0;
                    }
                }
                quoted = quotes == 1;
                continue;
            }
            argument.text.append(backslashes, L'\\');
            if (at == line.size() || (!quoted && IsBlank(line[at]))) break;
            if (IsWildcard(line[at])) {
                // Decided once the text shows whether it is the '?' of a leading "\\?\".
                if (argument.text == L"\\\\" && line[at] == L'?')
                    prefixMarkQuoted = quoted;
                else
                    (quoted ? quotedWildcard : unquotedWildcard) = true;
            }
            argument.text += line[at++];
        }
        if (prefixMarkQuoted && !argument.text.starts_with(kLiteralPrefix))
            (*prefixMarkQuoted ? quotedWildcard : unquotedWildcard) = true;
        argument.pattern = unquotedWildcard && !quotedWildcard;
        arguments.push_back(std::move(argument));
        while (at < line.size() && IsBlank(line[at])) ++at;
    }
    return arguments;
}

std::vector<std::wstring> ExpandPattern(const std::wstring& pattern) {
    const std::size_t split = pattern.find_last_of(L"\\/:");
    const std::wstring folder = split == std::wstring::npos ? std::wstring() : pattern.substr(0, split + 1);
    const std::wstring last = pattern.substr(folder.size());
    const std::wstring_view searched =
        std::wstring_view(folder).substr(folder.starts_with(kLiteralPrefix) ? kLiteralPrefix.size() : 0);
    std::vector<std::wstring> names;
    if (std::any_of(searched.begin(), searched.end(), IsWildcard) || std::none_of(last.begin(), last.end(), IsWildcard))
        return names;
    // Every name of the folder, matched here: the system's own matching differs between versions
    // (Wine's takes "*." literally) and also matches short 8.3 names.
    const std::wstring dos = DosPattern(last);
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW((folder + L"*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                             nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L".." || !Matches(dos, name)) continue;
        names.emplace_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end(), ComesBefore);
    for (std::wstring& name : names) name.insert(0, folder);
    return names;
}

}  // namespace tessmoor
