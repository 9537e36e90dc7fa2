// A checksum list read a line at a time as it comes, each line of any length, in memory that
// the longest line bounds.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>

#include "platform/File.h"

namespace tessmoor {

// The text of one line. It grows in place where the system can (a large block is moved by its
// pages, not copied), so that a line of hundreds of megabytes needs its own size and little more.
class TLineText {
public:
    TLineText() = default;
    TLineText(TLineText&& other) noexcept;
    TLineText& operator=(TLineText&& other) noexcept;
    TLineText(const TLineText&) = delete;
    TLineText& operator=(const TLineText&) = delete;
    ~TLineText();

    // Throws std::bad_alloc when the memory is not there.
    void Append(const char* bytes, std::size_t count);
    std::span<char> Span() noexcept { return {data_, size_}; }
    std::size_t Size() const noexcept { return size_; }
    // The memory it holds.
    std::size_t Capacity() const noexcept { return capacity_; }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// A list that begins with a UTF-16 byte order mark, as PowerShell 5 writes with ">": its lines
// cannot be read as they stand.
class EUtf16List : public std::runtime_error {
public:
    explicit EUtf16List(bool littleEndian)
        : std::runtime_error(littleEndian ? "UTF-16 little-endian" : "UTF-16 big-endian") {}
};

class TListReader {
public:
    explicit TListReader(TInputFile& input);

    // The next line without its line feed; nothing at the end of the list. A UTF-8 byte order
    // mark at the start is left out. Throws EInOutError when the list cannot be read and
    // EUtf16List when it starts with a UTF-16 byte order mark.
    std::optional<TLineText> Next();
    // A whole line, or the end of the list, is here already: Next needs no read that could wait.
    bool LineReady() const noexcept;

private:
    void Fill();
    void SkipByteOrderMark();

    static constexpr std::size_t kBufferSize = std::size_t{1} << 16;

    TInputFile& input_;
    std::unique_ptr<char[]> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
    bool started_ = false;
};

}  // namespace tessmoor
