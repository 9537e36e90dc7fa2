// Where the console program writes: results to standard output, messages and progress to
// standard error. A failed write of a result ends the run: a cut list must never look complete.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessmoor {

// Standard output could not be written; the text is the system's reason.
class EWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TConsole {
public:
    TConsole(std::ostream& out, std::ostream& err, bool showProgress)
        : out_(out), err_(err), showProgress_(showProgress) {}

    // Throw EWriteError when the output fails, now or for anything written before.
    void Print(std::string_view text);
    void Flush();
    // "tessmoor-cli: TEXT" on standard error, after the results so far.
    void Message(std::string_view text);

    std::ostream& Err() { return err_; }
    bool ShowsProgress() const { return showProgress_; }

private:
    void ThrowIfFailed();

    std::ostream& out_;
    std::ostream& err_;
    bool showProgress_;
};

}  // namespace tessmoor
