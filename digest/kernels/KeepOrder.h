// Compilers reassociate sums and spill across a dependency chain: they may move the value that
// arrives last along a round's chain to the front, which lengthens the chain. An empty asm that
// claims to change the value emits nothing but keeps the order of the source.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define TESSMOOR_KEEP_ORDER(value) __asm__("" : "+r"(value))
#else
#define TESSMOOR_KEEP_ORDER(value) ((void)0)
#endif
