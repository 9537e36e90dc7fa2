#include "cli/Progress.h"

#include <algorithm>
#include <cstdio>

#include "cli/DisplayWidth.h"
#include "cli/Output.h"
#include "platform/Terminal.h"

namespace tessmoor {

namespace {

// Quick files finish before anything would be readable; shown lines change a few times a second.
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRefresh = std::chrono::milliseconds(200);

// Columns the line leaves free at the end of the row: the terminal's echo of Ctrl+C ("^C") and
// one more. A line that reached the last column would wrap on some terminals, and "\r" would
// then erase only its last row.
constexpr std::size_t kFreeColumns = 3;

constexpr std::string_view kEllipsis = "…";
// Too little room for a name's ends around the ellipsis: the name is left out.
constexpr std::size_t kShortestName = 5;

}  // namespace

std::string ProgressText(std::string_view status, std::string_view file, std::size_t columns) {
    const std::size_t room = columns > kFreeColumns ? columns - kFreeColumns : 0;
    const std::string name = MessageName(file);
    const std::size_t statusWidth = DisplayWidth(status);
    if (statusWidth + DisplayWidth(name) <= room) return std::string(status) + name;
    if (statusWidth + kShortestName > room) return std::string(LeadingColumns(status, room));
    const std::size_t ends = room - statusWidth - DisplayWidth(kEllipsis);
    return std::string(status) + std::string(LeadingColumns(name, ends - ends / 2)) + std::string(kEllipsis) +
           std::string(TrailingColumns(name, ends / 2));
}

TProgressLine::TProgressLine(std::ostream& out, const std::optional<TProgressTerminal>& terminal, std::string_view file)
    : out_(out), terminal_(terminal), file_(file), start_(TClock::now()), lastShown_(start_) {}

TProgressLine::~TProgressLine() {
    if (shownWidth_ == 0) return;
    if (terminal_->escapes)
        out_ << "\r\033[K";
    else
        out_ << '\r' << std::string(shownWidth_, ' ') << '\r';
    out_ << std::flush;
    ShowingProgress(0, false);
}

void TProgressLine::Update(std::uint64_t done, std::optional<std::uint64_t> total) {
    if (!terminal_) return;
    const auto now = TClock::now();
    if (now - start_ < kQuietStart || (shownWidth_ > 0 && now - lastShown_ < kRefresh)) return;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double megabytesPerSecond = static_cast<double>(done) / 1e6 / seconds;
    char status[96];
    if (total && *total > 0)
        std::snprintf(status, sizeof status, "%5.1f %%  %7.1f MB/s  ",
                      100.0 * static_cast<double>(done) / static_cast<double>(*total), megabytesPerSecond);
    else
        std::snprintf(status, sizeof status, "%9.1f MB  %7.1f MB/s  ", static_cast<double>(done) / 1e6, megabytesPerSecond);
    const std::size_t columns = terminal_->columns();
    const std::string text = ProgressText(status, file_, columns);
    const std::size_t width = DisplayWidth(text);
    if (terminal_->escapes) {
        out_ << '\r' << text << "\033[K";
        shownWidth_ = width;
    } else {
        // Blanks overwrite what is left of a longer line before, within the row.
        const std::size_t rest = std::min(shownWidth_, columns > kFreeColumns ? columns - kFreeColumns : 0);
        out_ << '\r' << text << std::string(rest > width ? rest - width : 0, ' ');
        shownWidth_ = std::max(width, rest);
    }
    out_ << std::flush;
    ShowingProgress(shownWidth_, terminal_->escapes);
    lastShown_ = now;
}

}  // namespace tessmoor
