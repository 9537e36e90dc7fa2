// The file routine that the MD5 and SHA-1 engines share around their own state.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "digest/kernels/SecureZero.h"
#include "platform/File.h"

namespace tessmoor {

// Reads the whole file `readSize` bytes at a time and hands every piece to `feed`. The read
// buffer lives for one call and is zeroed before it is given back, also when a read fails.
template <class TFeed>
void ReadFileInPieces(const std::string& path, std::uint32_t readSize, TFeed&& feed) {
    // A read of 0 bytes would always "fill" the buffer and the loop would never end.
    if (readSize == 0) throw std::invalid_argument("The read size must be at least 1 byte");

    TInputFile file(path);
    struct TWipedBuffer {
        explicit TWipedBuffer(std::uint32_t size) : bytes(new std::uint8_t[size]), size(size) {}
        ~TWipedBuffer() { SecureZero(bytes.get(), size); }
        std::unique_ptr<std::uint8_t[]> bytes;
        std::uint32_t size;
    } buffer(readSize);

    // A short read means the end of the data.
    std::size_t count;
    do {
        count = file.Read(buffer.bytes.get(), readSize);
        if (count > 0) feed(buffer.bytes.get(), static_cast<std::uint32_t>(count));
    } while (count == readSize);
}

// Feeds the whole file into a started `state` and finishes it. A failed open or read leaves
// with the error and the state zeroed: no partial digest outlives the call.
template <class TState, class TFeed, class TFinish>
auto FileDigest(TState& state, const std::string& path, std::uint32_t readSize, TFeed feed, TFinish finish) {
    try {
        ReadFileInPieces(path, readSize, [&state, &feed](const std::uint8_t* bytes, std::uint32_t count) {
            feed(state, bytes, count);
        });
    } catch (...) {
        SecureZero(state);
        throw;
    }
    return finish(state);
}

}  // namespace tessmoor
