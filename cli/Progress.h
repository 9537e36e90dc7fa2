// The progress line a long file shows on a terminal: percent (or bytes for a stream), speed and
// the file's name, kept to one row of the terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace tessmoor {

// The terminal on standard error, as far as the line needs to know it.
struct TProgressTerminal {
    unsigned (*columns)();  // its width now: a window can be resized while a file is hashed
    bool escapes;           // it takes "\033[K" (erase to the end of the row)
};

// The line as drawn: `status`, then the name quoted as messages quote names and shortened in the
// middle with "…", so that the line leaves the last three of `columns` columns free: room for
// the terminal's echo of Ctrl+C ("^C") without a wrap, since "\r" redraws only the last row of
// a wrapped line.
std::string ProgressText(std::string_view status, std::string_view file, std::size_t columns);

class TProgressLine {
public:
    // Shows nothing without a terminal.
    TProgressLine(std::ostream& out, const std::optional<TProgressTerminal>& terminal, std::string_view file);
    ~TProgressLine();  // erases the line
    TProgressLine(const TProgressLine&) = delete;
    TProgressLine& operator=(const TProgressLine&) = delete;

    void Update(std::uint64_t done, std::optional<std::uint64_t> total);

private:
    using TClock = std::chrono::steady_clock;

    std::ostream& out_;
    std::optional<TProgressTerminal> terminal_;
    std::string file_;
    TClock::time_point start_;
    TClock::time_point lastShown_;
    std::size_t shownWidth_ = 0;  // columns of the line on the screen; 0: none shown
};

}  // namespace tessmoor
