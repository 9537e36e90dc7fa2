/*
 * Small pieces collect in the buffer and large blocks bypass it, but both go out through WriteAll,
 * which repeats partial writes until nothing is left or one fails. The reason of a failed write is
 * kept and stops later writes. Close drains before it closes the descriptor, while the destructor
 * only drains and leaves the descriptor open.
 */
#include "platform/DescriptorOutput.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "platform/StandardStreams.h"

namespace tessmoor {

namespace {

// At most `count` bytes of `bytes`; the number written, or -1 with errno set.
long WriteSome(int descriptor, const char* bytes, std::size_t count) {
#ifdef _WIN32
    constexpr std::size_t kLargestWrite = 1u << 30;  // _write takes an unsigned int
    return ::_write(descriptor, bytes, static_cast<unsigned>(count < kLargestWrite ? count : kLargestWrite));
#else
    return static_cast<long>(::write(descriptor, bytes, count));
#endif
}

int CloseDescriptor(int descriptor) {
#ifdef _WIN32
    return ::_close(descriptor);
#else
    return ::close(descriptor);
#endif
}

}  // namespace

TDescriptorOutput::TDescriptorOutput(int descriptor)
    : descriptor_(descriptor), missing_(descriptor == 1 && StandardStreamMissing(TStandardStream::Output)) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

TDescriptorOutput::~TDescriptorOutput() { Drain(); }

bool TDescriptorOutput::WriteAll(const char* bytes, std::size_t count) {
    if (Failed()) return false;
    // Set before the descriptor is tried, so that Close reports EBADF once there was output; an
    // empty write does not count.
    written_ = written_ || count > 0;
    // What stands in for a standard output that was closed must not take the results.
    if (missing_ && count > 0) {
        failure_ = std::strerror(EBADF);
        return false;
    }
    while (count > 0) {
        const long done = WriteSome(descriptor_, bytes, count);
        // A signal came before any byte was written, so the same bytes are tried again.
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) {
            failure_ = done < 0 ? std::strerror(errno) : "nothing was written";
            return false;
        }
        bytes += done;
        count -= static_cast<std::size_t>(done);
    }
    return true;
}

bool TDescriptorOutput::Drain() {
    const bool written = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    // The buffer is emptied after a failure too: bytes that did not go out are dropped.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return written;
}

TDescriptorOutput::int_type TDescriptorOutput::overflow(int_type c) {
    if (!Drain()) return traits_type::eof();
    // Without a character this is only a flush, and returning eof would signal failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize TDescriptorOutput::xsputn(const char* bytes, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), bytes, size);
        pbump(static_cast<int>(size));
        return count;
    }
    if (!Drain()) return 0;
    // With 65000 bytes waiting, 1000 more exceed the 536 free; after the drain they fit, so this
    // recurses only once. Blocks of 65536 or more are written directly.
    if (size < buffer_.size()) return xsputn(bytes, count);
    return WriteAll(bytes, size) ? count : 0;
}

int TDescriptorOutput::sync() { return Drain() ? 0 : -1; }

bool TDescriptorOutput::Close() {
    if (!Drain()) return false;
    if (CloseDescriptor(descriptor_) != 0 && (errno != EBADF || written_)) {
        failure_ = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace tessmoor
