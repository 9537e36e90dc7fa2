// Zeroing that the optimiser may not drop: hash states, block buffers and message schedules
// hold message data that must not outlive its use, and a plain memset of memory that is never
// read again is a dead store the compiler is free to remove.
#pragma once

#include <cstddef>

namespace tessmoor {

// Out of line on purpose: kernels built for other instruction sets include this header, and an
// inline body could leave the linker a copy with instructions that not every processor has.
void SecureZero(void* memory, std::size_t size) noexcept;

template <class T>
void SecureZero(T& object) noexcept {
    SecureZero(&object, sizeof object);
}

}  // namespace tessmoor
