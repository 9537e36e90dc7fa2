#include "platform/CommandLineWindows.h"

#include <algorithm>
#include <windows.h>

namespace tessmoor {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

bool IsWildcard(wchar_t c) { return c == L'*' || c == L'?'; }

// '*' any run of characters, '?' one character; letters in either case, as the file system
// compares names.
bool Matches(std::wstring_view pattern, std::wstring_view name) {
    std::size_t p = 0, n = 0, star = std::wstring_view::npos, resume = 0;
    const auto same = [](wchar_t a, wchar_t b) {
        return ::CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
    };
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || (pattern[p] != L'*' && same(pattern[p], name[n])))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            resume = n;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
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
            (quoted ? quotedWildcard : unquotedWildcard) |= IsWildcard(line[at]);
            argument.text += line[at++];
        }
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
    std::vector<std::wstring> names;
    if (std::any_of(folder.begin(), folder.end(), IsWildcard)) return names;
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring_view name = found.cFileName;
        if (name == L"." || name == L".." || !Matches(last, name)) continue;
        names.emplace_back(name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    std::sort(names.begin(), names.end(), ComesBefore);
    for (std::wstring& name : names) name.insert(0, folder);
    return names;
}

}  // namespace tessmoor
