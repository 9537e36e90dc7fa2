#include "digest/kernels/Dispatch.h"

#include <atomic>
#include <cstdint>

#if defined(TESSMOOR_X86)
#if defined(_MSC_VER) && !defined(__clang__)
#include <intrin.h>
#else
#include <cpuid.h>
#endif
#endif

namespace tessmoor {

namespace {

#if defined(TESSMOOR_X86)
struct TCpuidRegisters {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
};

TCpuidRegisters Cpuid(unsigned leaf, unsigned subleaf) {
    TCpuidRegisters r;
#if defined(_MSC_VER) && !defined(__clang__)
    int values[4];
    __cpuidex(values, static_cast<int>(leaf), static_cast<int>(subleaf));
    r = {static_cast<unsigned>(values[0]), static_cast<unsigned>(values[1]), static_cast<unsigned>(values[2]),
         static_cast<unsigned>(values[3])};
#else
    __cpuid_count(leaf, subleaf, r.eax, r.ebx, r.ecx, r.edx);
#endif
    return r;
}

// SHA1RNDS4, SHA256RNDS2 and friends (leaf 7, EBX bit 29), with the SSSE3 byte shuffle and the
// SSE4.1 blend and extract that the kernels also use (leaf 1, ECX bits 9 and 19).
bool QueryShaExtensions() {
    if (Cpuid(0, 0).eax < 7) return false;
    const TCpuidRegisters features = Cpuid(1, 0);
    const bool ssse3 = (features.ecx >> 9) & 1;
    const bool sse41 = (features.ecx >> 19) & 1;
    const bool sha = (Cpuid(7, 0).ebx >> 29) & 1;
    return ssse3 && sse41 && sha;
}

// The register state the system saves on a thread switch (XCR0): AVX needs the SSE and AVX parts.
std::uint64_t SavedRegisterState() {
#if defined(_MSC_VER) && !defined(__clang__)
    return _xgetbv(0);
#else
    unsigned low = 0, high = 0;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return std::uint64_t{high} << 32 | low;
#endif
}

// AVX2 with BMI1 (ANDN) and BMI2 (RORX): leaf 7, EBX bits 5, 3 and 8; and a system that saves the
// 256-bit registers (leaf 1, ECX bits 27 and 28, then XCR0 bits 1 and 2).
bool QueryAvx2() {
    if (Cpuid(0, 0).eax < 7) return false;
    const TCpuidRegisters features = Cpuid(1, 0);
    const bool osxsave = (features.ecx >> 27) & 1;
    const bool avx = (features.ecx >> 28) & 1;
    if (!osxsave || !avx || (SavedRegisterState() & 0x6) != 0x6) return false;
    const unsigned extended = Cpuid(7, 0).ebx;
    return ((extended >> 5) & 1) && ((extended >> 3) & 1) && ((extended >> 8) & 1);
}
#else
bool QueryShaExtensions() { return false; }
bool QueryAvx2() { return false; }
#endif

bool ProcessorHasShaExtensions() {
    static const bool present = QueryShaExtensions();
    return present;
}

bool ProcessorHasAvx2() {
#if defined(TESSMOOR_X86_64)
    static const bool present = QueryAvx2();
    return present;
#else
    return false;
#endif
}

// The backend a benchmark asked for, or -1.
std::atomic<int>& RequestedBackend() {
    static std::atomic<int> requested{-1};
    return requested;
}

// Measured side by side (bench/kernels) and known from the processors' designs:
// - with the SHA extensions (AMD since Zen, Intel since Goldmont and Ice Lake) their kernels are
//   the fastest by far: 2.8 times the AVX2 kernels for SHA-256 on an AMD EPYC;
// - without them but with AVX2 and BMI2 (Intel from Haswell to Comet Lake and their Xeons, AMD
//   Excavator) the AVX2 kernels beat the portable ones: on the AMD EPYC with the AVX2 kernels
//   forced, 1.3 times as fast for SHA-1 and 2 times for SHA-256; on an Intel Xeon without the
//   SHA extensions at least 1.3 times both (bench/README.md);
// - anything else runs the portable kernels.
// SHA-1 and SHA-256 rank the same on each, so one choice serves both.
TBackend ChooseShaBackend() {
    const int requested = RequestedBackend().load();
    if (requested >= 0 && Sha256Blocks(static_cast<TBackend>(requested)) != nullptr)
        return static_cast<TBackend>(requested);
    if (ProcessorHasShaExtensions()) return TBackend::ShaExtensions;
    if (ProcessorHasAvx2()) return TBackend::Avx2;
    return TBackend::Portable;
}

}  // namespace

void PreferShaBackend(TBackend backend) { RequestedBackend() = static_cast<int>(backend); }

TMd5Blocks Md5Blocks() { return Md5BlocksPortable; }

TBackend ShaBackend() {
    static const TBackend chosen = ChooseShaBackend();
    return chosen;
}

TSha1Blocks Sha1Blocks() {
    static const TSha1Blocks chosen = Sha1Blocks(ShaBackend());
    return chosen;
}

TSha256Blocks Sha256Blocks() {
    static const TSha256Blocks chosen = Sha256Blocks(ShaBackend());
    return chosen;
}

TSha1Blocks Sha1Blocks(TBackend backend) {
    switch (backend) {
    case TBackend::Portable:
        return Sha1BlocksPortable;
    case TBackend::Avx2:
#if defined(TESSMOOR_X86_64)
        if (ProcessorHasAvx2()) return Sha1BlocksAvx2;
#endif
        return nullptr;
    case TBackend::ShaExtensions:
#if defined(TESSMOOR_X86)
        if (ProcessorHasShaExtensions()) return Sha1BlocksShaExtensions;
#endif
        return nullptr;
    }
    return nullptr;
}

TSha256Blocks Sha256Blocks(TBackend backend) {
    switch (backend) {
    case TBackend::Portable:
        return Sha256BlocksPortable;
    case TBackend::Avx2:
#if defined(TESSMOOR_X86_64)
        if (ProcessorHasAvx2()) return Sha256BlocksAvx2;
#endif
        return nullptr;
    case TBackend::ShaExtensions:
#if defined(TESSMOOR_X86)
        if (ProcessorHasShaExtensions()) return Sha256BlocksShaExtensions;
#endif
        return nullptr;
    }
    return nullptr;
}

}  // namespace tessmoor
