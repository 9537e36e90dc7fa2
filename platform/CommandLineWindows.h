// The Windows command line split into arguments, and wildcards in them expanded, as a C runtime
// does it for programs that ask it to: cmd and PowerShell pass "*.iso" on as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tessmoor {

struct TCommandLineArgument {
    std::wstring text;
    // A '*' or '?' outside quotes, and none inside them: the argument is a pattern. The '?' of a
    // leading "\\?\" is the literal form's, no wildcard.
    bool pattern = false;
};

// Splits the command line by the rules of CommandLineToArgvW, which loses the quotes: the
// program's name up to the next blank, or in quotes without escapes; then arguments separated
// by blanks, in which "..." quotes blanks, 2n backslashes before a quote are n backslashes and
// 2n+1 are n and a literal quote, and "" inside quotes is a literal quote.
std::vector<TCommandLineArgument> SplitCommandLine(std::wstring_view commandLine);

// The names that the pattern's last part matches in its folder, with the folder part as given,
// sorted by name ignoring case (as "dir" lists them on NTFS); "." and ".." never, and a name that
// only its short 8.3 name would match neither. The pattern is read as the system's file search
// reads it: "*" and "*.*" match every name, "*." the names without a dot, ".*" also no extension
// ("a.*" finds "a"), and "?" one character but no dot (nothing at a dot or at the end, so "a?.txt"
// finds "a.txt"). Nothing when none matches or the folder part has wildcards (a "\\?\" folder
// has none): the argument then stays as written.
std::vector<std::wstring> ExpandPattern(const std::wstring& pattern);

}  // namespace tessmoor
