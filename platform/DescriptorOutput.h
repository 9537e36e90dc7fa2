// Output to a file descriptor that keeps the system's reason when a write fails, so that a full
// disk or a closed pipe is reported as such instead of being lost in a stream's error flag.
#pragma once

#include <array>
#include <streambuf>
#include <string>

namespace tessmoor {

class TDescriptorOutput : public std::streambuf {
public:
    // Standard output is descriptor 1 on every system. When it was closed at the start
    // (StandardStreamMissing), every write fails with "Bad file descriptor".
    explicit TDescriptorOutput(int descriptor = 1);
    TDescriptorOutput(const TDescriptorOutput&) = delete;
    TDescriptorOutput& operator=(const TDescriptorOutput&) = delete;
    ~TDescriptorOutput() override;  // writes what is left, without a report

    // True once a write failed; every later write fails too.
    bool Failed() const noexcept { return !failure_.empty(); }
    // The system's reason for the first failure, e.g. "No space left on device".
    const std::string& Failure() const noexcept { return failure_; }
    // Writes what is left and closes the descriptor, which can report a failure of its own (on a
    // network file system). False when anything failed. A descriptor that was never open and
    // never written to is no failure: the caller had nothing to say.
    bool Close();

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    bool WriteAll(const char* bytes, std::size_t count);
    bool Drain();

    int descriptor_;
    bool missing_;
    bool written_ = false;
    std::string failure_;
    std::array<char, 1 << 16> buffer_{};
};

}  // namespace tessmoor
