// The reading loop that the MD5 and SHA-1 file routines share.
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

}  // namespace tessmoor
