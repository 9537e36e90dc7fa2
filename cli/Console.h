// Where the console program writes: results to standard output, messages and progress to
// standard error. A failed write of a result ends the run: a cut list must never look complete.
#pragma once

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "cli/Progress.h"

namespace tessmoor {

// Standard output could not be written; the text is the system's reason.
class EWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The run ends now, with exit status 2, after the results so far; its message is written
// already. Not a std::exception, so that no handler of a file's failure takes it for one.
struct ERunEnded {};

class TConsole {
public:
    // Progress lines are shown when standard error is a `terminal`.
    TConsole(std::ostream& out, std::ostream& err, std::optional<TProgressTerminal> terminal)
        : out_(out), err_(err), terminal_(terminal) {}

    // Throw EWriteError when the output fails, now or for anything written before.
    void Print(std::string_view text);
    // "FILE: VERDICT" (VerdictLine), written piece by piece: a name of any length is not copied.
    void PrintVerdict(std::string_view file, std::string_view verdict);
    void Flush();
    // "tessmoor-cli: TEXT" on standard error, after the results so far, in one write.
    void Message(std::string_view text);
    // "tessmoor-cli: BEFORE NAME AFTER" with the name quoted as MessageName quotes it, written
    // piece by piece: for names of any length, and when memory has run out.
    void Message(std::string_view before, std::string_view file, std::string_view after);
    // "tessmoor-cli: Out of memory while DOING NAME", then the run ends (ERunEnded). It needs
    // no memory of its own.
    [[noreturn]] void OutOfMemory(std::string_view doing, std::string_view file);

    std::ostream& Err() { return err_; }
    const std::optional<TProgressTerminal>& Terminal() const { return terminal_; }

private:
    void ThrowIfFailed();

    std::ostream& out_;
    std::ostream& err_;
    std::optional<TProgressTerminal> terminal_;
};

}  // namespace tessmoor
