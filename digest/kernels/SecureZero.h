// Zeroing that the optimiser may not drop: hash states, block buffers and message schedules
// hold message data that must not outlive its use, and a plain memset of memory that is never
// read again is a dead store the compiler is free to remove.
#pragma once

#include <cstddef>
#include <cstring>

namespace tessmoor {

inline void SecureZero(void* memory, std::size_t size) noexcept {
#if defined(__GNUC__) || defined(__clang__)
    std::memset(memory, 0, size);
    // The barrier claims to read the memory, so the stores before it must happen.
    asm volatile("" : : "r"(memory) : "memory");
#else
    volatile unsigned char* bytes = static_cast<volatile unsigned char*>(memory);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = 0;
#endif
}

template <class T>
void SecureZero(T& object) noexcept {
    SecureZero(&object, sizeof object);
}

}  // namespace tessmoor
