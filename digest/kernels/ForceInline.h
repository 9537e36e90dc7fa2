// The kernels' small step functions must be inlined whatever the optimiser thinks: a call in the
// middle of a round would cost more than the step.
#pragma once

#if defined(_MSC_VER) && !defined(__clang__)
#define TESSMOOR_FORCE_INLINE __forceinline
#elif defined(__GNUC__) || defined(__clang__)
#define TESSMOOR_FORCE_INLINE inline __attribute__((always_inline))
#else
#define TESSMOOR_FORCE_INLINE inline
#endif
