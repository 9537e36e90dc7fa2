#include "digest/kernels/SecureZero.h"

#include <cstring>

namespace tessmoor {

void SecureZero(void* memory, std::size_t size) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    std::memset(memory, 0, size);
    // The barrier claims to read the memory, so the stores before it must happen.
    asm volatile("" : : "r"(memory) : "memory");
#else
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(memory);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
#endif
}

}  // namespace tessmoor
