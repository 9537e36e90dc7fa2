#include "cli/ListReader.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

namespace tessmoor {

TLineText::TLineText(TLineText&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

TLineText& TLineText::operator=(TLineText&& other) noexcept {
    if (this != &other) {
        std::free(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

TLineText::~TLineText() { std::free(data_); }

void TLineText::Append(const char* bytes, std::size_t count) {
    if (count == 0) return;
    if (count > capacity_ - size_) {
        if (count > SIZE_MAX / 2 - size_) throw std::bad_alloc();
        std::size_t capacity = capacity_ < 64 ? 64 : capacity_;
        while (capacity < size_ + count) capacity *= 2;
        // realloc rather than new: the C library moves a large block by remapping its pages, so
        // the old and the new block never take memory at the same time.
        void* grown = std::realloc(data_, capacity);
        if (grown == nullptr) throw std::bad_alloc();
        data_ = static_cast<char*>(grown);
        capacity_ = capacity;
    }
    std::memcpy(data_ + size_, bytes, count);
    size_ += count;
}

TListReader::TListReader(TInputFile& input) : input_(input), buffer_(new char[kBufferSize]) {}

bool TListReader::LineReady() const noexcept {
    return ended_ || std::memchr(buffer_.get() + start_, '\n', end_ - start_) != nullptr;
}

void TListReader::Fill() {
    start_ = 0;
    end_ = input_.ReadSome(buffer_.get(), kBufferSize);
    if (end_ == 0) ended_ = true;
}

// Notepad and PowerShell 5 start UTF-8 files with EF BB BF, which coreutils would take as part
// of the first line; a UTF-16 list cannot be read as UTF-8 at all.
void TListReader::SkipByteOrderMark() {
    while (!ended_ && end_ < 3) {
        const std::size_t got = input_.ReadSome(buffer_.get() + end_, kBufferSize - end_);
        if (got == 0) ended_ = true;
        end_ += got;
    }
    const std::string_view start(buffer_.get(), end_ < 3 ? end_ : 3);
    if (start == "\xEF\xBB\xBF") start_ = 3;
    if (start.starts_with("\xFF\xFE")) throw EUtf16List(true);
    if (start.starts_with("\xFE\xFF")) throw EUtf16List(false);
}

std::optional<TLineText> TListReader::Next() {
    if (!started_) {
        started_ = true;
        SkipByteOrderMark();
    }
    TLineText line;
    bool any = false;
    for (;;) {
        const char* begin = buffer_.get() + start_;
        const std::size_t available = end_ - start_;
        if (const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', available))) {
            line.Append(begin, static_cast<std::size_t>(feed - begin));
            start_ += static_cast<std::size_t>(feed - begin) + 1;
            return line;
        }
        line.Append(begin, available);
        any = any || available > 0;
        start_ = end_;
        // The last line may end without a line feed.
        if (ended_) return any ? std::optional<TLineText>(std::move(line)) : std::nullopt;
        Fill();
    }
}

}  // namespace tessmoor
