#include "cli/Progress.h"

#include <cstdio>

namespace tessmoor {

namespace {

// Quick files finish before anything would be readable; shown lines change a few times a second.
constexpr auto kQuietStart = std::chrono::seconds(1);
constexpr auto kRefresh = std::chrono::milliseconds(200);

}  // namespace

TProgressLine::TProgressLine(std::ostream& out, bool enabled, std::string name)
    : out_(out), enabled_(enabled), name_(std::move(name)), start_(TClock::now()), lastShown_(start_) {}

TProgressLine::~TProgressLine() {
    if (shown_) out_ << "\r\033[K" << std::flush;
}

void TProgressLine::Update(std::uint64_t done, std::optional<std::uint64_t> total) {
    if (!enabled_) return;
    const auto now = TClock::now();
    if (now - start_ < kQuietStart || (shown_ && now - lastShown_ < kRefresh)) return;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double megabytesPerSecond = static_cast<double>(done) / 1e6 / seconds;
    char text[96];
    if (total && *total > 0)
        std::snprintf(text, sizeof text, "%5.1f %%  %7.1f MB/s  ", 100.0 * static_cast<double>(done) / static_cast<double>(*total),
                      megabytesPerSecond);
    else
        std::snprintf(text, sizeof text, "%9.1f MB  %7.1f MB/s  ", static_cast<double>(done) / 1e6, megabytesPerSecond);
    out_ << "\r\033[K" << text << name_ << std::flush;
    shown_ = true;
    lastShown_ = now;
}

}  // namespace tessmoor
