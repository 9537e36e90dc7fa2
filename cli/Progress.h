// The progress line a long file shows on a terminal: percent (or bytes for a stream) and speed.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace tessmoor {

class TProgressLine {
public:
    // Shows nothing unless `enabled` (standard error is a terminal).
    TProgressLine(std::ostream& out, bool enabled, std::string name);
    ~TProgressLine();  // erases the line

    void Update(std::uint64_t done, std::optional<std::uint64_t> total);

private:
    using TClock = std::chrono::steady_clock;

    std::ostream& out_;
    bool enabled_;
    std::string name_;
    TClock::time_point start_;
    TClock::time_point lastShown_;
    bool shown_ = false;
};

}  // namespace tessmoor
